// The process entry of the Win32 backend: the platform's start, then WinMain.
#include "platform/Forms.h"

int main(int argc, char** argv) {
  return tolvarix::RunProgram(argc, argv, WinMain);
}
