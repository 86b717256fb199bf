# SPDX-License-Identifier: MIT
# cmake -D OUTPUT=<file.cpp> -D "RESOURCES=<NAME>=<file>|<NAME>=<file>..." -P EmbedResources.cmake
# Writes the table of the program's resources for the web backend (WebResources of WebNative.h):
# each resource's name and the bytes of its file, as Qt's resource compiler does for Linux.
foreach(variable OUTPUT RESOURCES)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "EmbedResources.cmake: ${variable} is not set")
  endif()
endforeach()

string(REPLACE "|" ";" RESOURCES "${RESOURCES}")
set(arrays "")
set(entries "")
set(index 0)
foreach(resource IN LISTS RESOURCES)
  string(FIND "${resource}" "=" split)
  string(SUBSTRING "${resource}" 0 ${split} name)
  math(EXPR start "${split} + 1")
  string(SUBSTRING "${resource}" ${start} -1 file)
  file(READ "${file}" bytes HEX)
  string(LENGTH "${bytes}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${bytes}")
  # Forty bytes a line.
  string(REGEX REPLACE "(('[^']*',){40})" "\\1\n    " bytes "${bytes}")
  string(APPEND arrays "constexpr char kResource${index}[] = {\n    ${bytes}'\\0'};\n")
  string(APPEND entries "    {\"${name}\", {kResource${index}, ${size}}},\n")
  math(EXPR index "${index} + 1")
endforeach()

set(text "// Written by platform/web/EmbedResources.cmake: the program's resources.
#include \"platform/web/WebNative.h\"

namespace tolvarix {
namespace {

${arrays}
constexpr TWebResource kResources[] = {
${entries}};

}  // namespace

std::span<const TWebResource> WebResources() {
  return kResources;
}

}  // namespace tolvarix
")
# Rewritten only when it changes, so that an unchanged table compiles once.
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" previous)
  if(previous STREQUAL text)
    return()
  endif()
endif()
file(WRITE "${OUTPUT}" "${text}")
