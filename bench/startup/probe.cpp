// SPDX-License-Identifier: MIT
// Starts one program and measures it on the X server in DISPLAY: the time from exec to the first
// top-level window mapped (the window manager's frame, once the program's window is in it), the
// processor time used over an idle period afterwards, and the peak resident memory of its whole
// run, and the processor time it had used, all its living threads together, when its window was
// mapped: on a busy machine that figure is steadier than the time to map (a thread that has already
// ended is not in it); and its private dirty memory once
// it has settled after the map (the memory it alone holds: heap, stacks and the pages of its
// libraries it has written). Prints "map_ms idle_cpu_ms peak_rss_kib map_cpu_ms private_dirty_kib".
//
// Usage: probe IDLE_SECONDS PROGRAM [ARGUMENT...]
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <thread>

namespace {

// User and system processor time of `pid` so far, in milliseconds.
double CpuMilliseconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string field;
  unsigned long long user = 0, system = 0;
  for (int index = 3; fields >> field; ++index) {
    if (index == 14) user = std::stoull(field);
    if (index == 15) {
      system = std::stoull(field);
      break;
    }
  }
  return 1000.0 * static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Processor time of every thread of `pid` so far, in milliseconds, at the scheduler's resolution
// (the first field of each thread's schedstat, in nanoseconds).
double ThreadsCpuMilliseconds(pid_t pid) {
  double total = 0;
  std::error_code error;
  for (const auto& task :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::ifstream schedstat(task.path() / "schedstat");
    unsigned long long nanoseconds = 0;
    if (schedstat >> nanoseconds) total += static_cast<double>(nanoseconds) / 1e6;
  }
  return total;
}

// The private dirty memory of `pid` in KiB, from the sum over its mappings; -1 when unknown.
long PrivateDirtyKib(pid_t pid) {
  std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
  std::string key;
  long kib = 0;
  while (rollup >> key) {
    if (key == "Private_Dirty:" && rollup >> kib) return kib;
    rollup.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: probe IDLE_SECONDS PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  const int idleSeconds = std::atoi(argv[1]);
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) {
    std::fprintf(stderr, "probe: no X server\n");
    return 2;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
  free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));

  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  double mapMs = -1;
  double mapCpuMs = -1;
  pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
  while (mapMs < 0 && poll(&descriptor, 1, 20000) > 0) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
      if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY &&
          !reinterpret_cast<xcb_map_notify_event_t*>(event)->override_redirect && mapMs < 0) {
        mapMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
        mapCpuMs = ThreadsCpuMilliseconds(pid);
      }
      free(event);
    }
  }
  // Settle, then measure the processor time of an idle period.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const long privateDirty = PrivateDirtyKib(pid);
  const double cpuBefore = CpuMilliseconds(pid);
  std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));
  const double idleCpu = CpuMilliseconds(pid) - cpuBefore;
  kill(pid, SIGTERM);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  std::printf("%.1f %.0f %ld %.1f %ld\n", mapMs, idleCpu, usage.ru_maxrss, mapCpuMs, privateDirty);
  xcb_disconnect(connection);
  return mapMs < 0 ? 1 : 0;
}
