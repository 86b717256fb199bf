# SPDX-License-Identifier: MIT
# cmake -D SOURCE_DIR=<ui/web> -D OUTPUT_DIR=<page> -D MODULE=<tolvarix.js> -D STYLE=<css>
#       -D "ICONS=<file>|<file>..." -D VERSION=<version> -D DESCRIPTION=<text> -D INLINE=<ON|OFF>
#       -P MakeWebPage.cmake
# Writes the page into OUTPUT_DIR: index.html with the style sheet in it, and with the program's
# module in it (INLINE) or beside it as tolvarix.js; the icons; the web app manifest; and the
# service worker, which keeps every other file of the folder, under a cache named after their
# contents. The folder holds nothing else.
foreach(variable SOURCE_DIR OUTPUT_DIR MODULE STYLE ICONS VERSION DESCRIPTION INLINE)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "MakeWebPage.cmake: ${variable} is not set")
  endif()
endforeach()
string(REPLACE "|" ";" ICONS "${ICONS}")

file(REMOVE_RECURSE ${OUTPUT_DIR})
file(MAKE_DIRECTORY ${OUTPUT_DIR})

set(TOLVARIX_VERSION ${VERSION})
set(TOLVARIX_DESCRIPTION ${DESCRIPTION})
file(READ ${STYLE} TOLVARIX_STYLE)
file(READ ${MODULE} module)
set(files index.html manifest.webmanifest)
if(INLINE)
  string(FIND "${module}" "</script" closing)
  if(NOT closing EQUAL -1)
    message(FATAL_ERROR "MakeWebPage.cmake: ${MODULE} holds </script and cannot go inline")
  endif()
  set(TOLVARIX_MODULE "<script>\n${module}\n</script>")
else()
  file(COPY ${MODULE} DESTINATION ${OUTPUT_DIR})
  get_filename_component(module_name ${MODULE} NAME)
  set(TOLVARIX_MODULE "<script src=\"${module_name}\"></script>")
  list(APPEND files ${module_name})
endif()
configure_file(${SOURCE_DIR}/index.html.in ${OUTPUT_DIR}/index.html @ONLY)
configure_file(${SOURCE_DIR}/manifest.webmanifest.in ${OUTPUT_DIR}/manifest.webmanifest @ONLY)
foreach(icon IN LISTS ICONS)
  file(COPY ${icon} DESTINATION ${OUTPUT_DIR})
  get_filename_component(icon_name ${icon} NAME)
  list(APPEND files ${icon_name})
endforeach()

# The cache's name: the first 16 digits of the SHA-256 of the files' names and contents.
set(contents "")
list(SORT files)
foreach(name IN LISTS files)
  file(SHA256 ${OUTPUT_DIR}/${name} hash)
  string(APPEND contents "${name} ${hash}\n")
endforeach()
string(SHA256 hash "${contents}")
string(SUBSTRING ${hash} 0 16 TOLVARIX_PAGE_HASH)
# The folder itself is the page too, as a server serves index.html for it.
set(TOLVARIX_PAGE_FILES "'./'")
foreach(name IN LISTS files)
  string(APPEND TOLVARIX_PAGE_FILES ", '${name}'")
endforeach()
configure_file(${SOURCE_DIR}/service-worker.js.in ${OUTPUT_DIR}/service-worker.js @ONLY)
