# SPDX-License-Identifier: MIT
# cmake -D NAME=<name> -D OUTPUT_DIR=<dir> -D DATE=<yyyy-mm-dd> -D "FILES=<file>|<file>..."
#       -P MakeZip.cmake
# Packs FILES into OUTPUT_DIR/NAME.zip under one folder NAME, dated DATE (the release's) so that
# the same files give the same zip, and writes NAME.zip.sha256 beside it in the form sha256sum -c
# reads.
foreach(variable NAME OUTPUT_DIR DATE FILES)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "MakeZip.cmake: ${variable} is not set")
  endif()
endforeach()

string(REPLACE "|" ";" FILES "${FILES}")
set(stage ${OUTPUT_DIR}/zip-stage)
file(REMOVE_RECURSE ${stage})
file(MAKE_DIRECTORY ${stage}/${NAME})
file(COPY ${FILES} DESTINATION ${stage}/${NAME})

set(zip ${OUTPUT_DIR}/${NAME}.zip)
file(REMOVE ${zip})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip "--mtime=${DATE} 00:00:00 UTC"
          -- ${NAME}
  WORKING_DIRECTORY ${stage}
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "MakeZip.cmake: packing ${zip} failed")
endif()
file(REMOVE_RECURSE ${stage})

file(SHA256 ${zip} hash)
file(WRITE ${zip}.sha256 "${hash}  ${NAME}.zip\n")
