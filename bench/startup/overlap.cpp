// SPDX-License-Identifier: MIT
// One measurement of what a second thread costs the loader, for bench/startup/overlap.sh: loads
// Qt's Widgets library with everything beneath it (the loader's work before a Qt program's main),
// and runs fontconfig's initialisation (FcInit, the first step of Qt's font database) either after
// it on the same thread or beside it on a thread of its own; or loads Qt beside a thread that only
// spins, touching no memory. Prints the mode, the milliseconds the load took and the milliseconds
// until both steps were done. The program links no Qt, so that the load is all its own.
// Usage: tolvarix-startup-overlap serial|fonts|spin
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string_view>
#include <thread>

namespace {

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "";
  if (mode != "serial" && mode != "fonts" && mode != "spin") {
    std::fprintf(stderr, "usage: tolvarix-startup-overlap serial|fonts|spin\n");
    return 2;
  }
  std::atomic<bool> loaded{false};
  const auto start = std::chrono::steady_clock::now();
  std::thread beside;
  if (mode == "fonts") beside = std::thread([] { FcInit(); });
  if (mode == "spin") {
    beside = std::thread([&loaded] {
      while (!loaded.load(std::memory_order_relaxed)) {
      }
    });
  }
  void* qt = dlopen("libQt6Widgets.so.6", RTLD_NOW | RTLD_LOCAL);
  const double load = MillisecondsSince(start);
  loaded = true;
  if (beside.joinable()) beside.join();
  if (mode == "serial") FcInit();
  const double total = MillisecondsSince(start);
  if (qt == nullptr) {
    std::fprintf(stderr, "tolvarix-startup-overlap: %s\n", dlerror());
    return 1;
  }
  std::printf("%s %.3f %.3f\n", mode.data(), load, total);
  return 0;
}
