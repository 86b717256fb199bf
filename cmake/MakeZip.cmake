# SPDX-License-Identifier: MIT
# cmake -D NAME=<name> -D OUTPUT_DIR=<dir> -D DATE=<yyyy-mm-dd> -D "FILES=<file>|<file>..."
#       -P MakeZip.cmake
# Packs FILES into OUTPUT_DIR/NAME.zip under one folder NAME, dated DATE (the release's), and
# writes NAME.zip.sha256 beside it in the form sha256sum -c reads. make-zip.py writes the zip so
# that the same files give the same bytes on any machine, at any time, for any user.
foreach(variable NAME OUTPUT_DIR DATE FILES)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "MakeZip.cmake: ${variable} is not set")
  endif()
endforeach()

# Debian's python3 first: its zlib, and so the deflated bytes, are those of the release's system.
find_program(PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(PYTHON3 python3 REQUIRED)
string(REPLACE "|" ";" FILES "${FILES}")
set(zip ${OUTPUT_DIR}/${NAME}.zip)
execute_process(
  COMMAND ${PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/make-zip.py ${zip} ${NAME} ${DATE} ${FILES}
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "MakeZip.cmake: packing ${zip} failed")
endif()

file(SHA256 ${zip} hash)
file(WRITE ${zip}.sha256 "${hash}  ${NAME}.zip\n")
