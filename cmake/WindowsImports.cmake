# SPDX-License-Identifier: MIT
# tolvarix_check_windows_imports(target): a test that the Windows executable `target` imports
# only DLLs that come with Windows itself, as its static link promises; a compiler runtime DLL
# (libstdc++-6.dll, libgcc_s_*.dll, libwinpthread-1.dll) among its imports would keep it from
# starting on a clean Windows. The test reads the executable's import table with the toolchain's
# objdump and needs neither Windows nor Wine, so it runs for the 32-bit build as well.
#
# Run as a script (cmake -P) it does the check itself:
#   cmake -DOBJDUMP=<objdump> -DEXECUTABLE=<file.exe> -P WindowsImports.cmake

# The system DLLs an executable of Tolvarix may import, in lower case. Add one here when the
# program starts to use it.
set(TOLVARIX_WINDOWS_DLLS
  advapi32.dll comctl32.dll comdlg32.dll gdi32.dll imm32.dll kernel32.dll msvcrt.dll ntdll.dll
  ole32.dll oleaut32.dll shell32.dll shlwapi.dll user32.dll uxtheme.dll version.dll winmm.dll
)

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
  execute_process(COMMAND ${OBJDUMP} -p ${EXECUTABLE}
                  OUTPUT_VARIABLE dump RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} could not read ${EXECUTABLE}: ${errors}")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\r\n]+" entries "${dump}")
  if(NOT entries)
    message(FATAL_ERROR "${EXECUTABLE}: no import table found")
  endif()
  set(foreign "")
  foreach(entry IN LISTS entries)
    string(REGEX REPLACE "^DLL Name: " "" dll "${entry}")
    string(STRIP "${dll}" dll)
    string(TOLOWER "${dll}" lower)
    message(STATUS "imports ${dll}")
    if(NOT lower IN_LIST TOLVARIX_WINDOWS_DLLS)
      list(APPEND foreign ${dll})
    endif()
  endforeach()
  if(foreign)
    message(FATAL_ERROR "${EXECUTABLE} imports DLLs that do not come with Windows: ${foreign}")
  endif()
  return()
endif()

function(tolvarix_check_windows_imports target)
  add_test(NAME ${target}-imports
           COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DEXECUTABLE=$<TARGET_FILE:${target}>
                   -P ${PROJECT_SOURCE_DIR}/cmake/WindowsImports.cmake)
endfunction()
