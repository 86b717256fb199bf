// SPDX-License-Identifier: MIT
// The process entry on every system. On Windows the C runtime calls it too, since the program
// defines main: the platform's start then calls WinMain.
#include "ui/WinMain.h"

int main(int argc, char** argv) {
  return tolvarix::StartProgram(argc, argv);
}
