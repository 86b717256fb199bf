# SPDX-License-Identifier: MIT
# cmake -D SOURCE_DIR=<ui/web> -D OUTPUT_DIR=<page> -D MODULE=<tolvarix.js> -D STYLE=<css>
#       -D "ICONS=<file>|<file>..." -D VERSION=<version> -D DESCRIPTION=<text> -D BASE64=<base64>
#       -D NODE=<node> -P MakeWebPage.cmake
# Writes the page into OUTPUT_DIR: index.html, which holds no script and no style of its own and
# declares the page's content policy; the page's start (tolvarix-page.js) and style sheet
# (tolvarix.css); the program's script with its WebAssembly beside it (tolvarix.js and
# tolvarix.wasm, from MODULE's folder), and the same WebAssembly as a script for a page opened
# from a file (tolvarix-wasm.js); the icons; the web app manifest; and the service worker, which
# keeps every file a served page needs. The folder holds nothing else.
#
# index.html holds the program's form as the program shows it at start, so that the page is usable
# before the program has loaded: NODE runs the program here (form-markup.js) and its form goes into
# the page's <main>, the style it sets into the style sheet, its caption into the title.
#
# The page and its worker carry one release stamp, the version and a hash of every other file's
# name and contents: a build of other files is another release. index.html asks for its files
# (and the page's start for the program's script) with the stamp as their query, so that no
# browser takes a file of another release from a cache of its own (Firefox keeps style sheets by
# their address across pages); the worker, which keeps them without it, answers them whatever
# their query.
foreach(variable SOURCE_DIR OUTPUT_DIR MODULE STYLE ICONS VERSION DESCRIPTION BASE64 NODE)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "MakeWebPage.cmake: ${variable} is not set")
  endif()
endforeach()
string(REPLACE "|" ";" ICONS "${ICONS}")

file(REMOVE_RECURSE ${OUTPUT_DIR})
file(MAKE_DIRECTORY ${OUTPUT_DIR})

# What the page may load and run: its own files, its WebAssembly, its icon (also as a data: URL,
# which the program may give it) and nothing from anywhere else.
set(TOLVARIX_POLICY "default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; \
img-src 'self' data:; manifest-src 'self'; worker-src 'self'; connect-src 'self'; \
base-uri 'none'; form-action 'none'")
set(TOLVARIX_VERSION ${VERSION})
set(TOLVARIX_DESCRIPTION ${DESCRIPTION})
# Filled in last, once the other files are written.
set(TOLVARIX_RELEASE "@TOLVARIX_RELEASE@")

get_filename_component(module_dir ${MODULE} DIRECTORY)
get_filename_component(module_name ${MODULE} NAME_WE)
set(wasm ${module_dir}/${module_name}.wasm)
# The page's own scripts and style sheet go out without their comments and indentation, which are
# for the reader of the sources; the licence line stays.
function(strip_script input output)
  file(READ ${input} text)
  string(REGEX REPLACE "\n[ \t]*//[^\n]*" "" text "${text}")
  string(REGEX REPLACE "\n[ \t]+" "\n" text "${text}")
  file(WRITE ${output} "${text}")
endfunction()
function(strip_style input output)
  file(READ ${input} text)
  string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" "" text "${text}")
  string(REGEX REPLACE "\n[ \t]*" "" text "${text}")
  file(WRITE ${output} "/* SPDX-License-Identifier: MIT */\n${text}\n")
endfunction()

# Every function of the two scripts runs at the page's start: their first line asks the browser to
# compile all of them as the script streams in, off the page's thread, rather than each on its
# first call (a browser that does not know the comment reads it as one).
set(compile_all "//# allFunctionsCalledOnLoad\n")
file(COPY ${wasm} DESTINATION ${OUTPUT_DIR}
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(READ ${MODULE} text)
file(WRITE ${OUTPUT_DIR}/${module_name}.js "${compile_all}${text}")
strip_script(${SOURCE_DIR}/tolvarix-page.js ${OUTPUT_DIR}/tolvarix-page.js)
file(READ ${OUTPUT_DIR}/tolvarix-page.js text)
file(WRITE ${OUTPUT_DIR}/tolvarix-page.js "${compile_all}${text}")
strip_style(${STYLE} ${OUTPUT_DIR}/tolvarix.css)
execute_process(COMMAND ${NODE} ${SOURCE_DIR}/form-markup.js ${MODULE} ${wasm}
                OUTPUT_VARIABLE form ERROR_VARIABLE reason RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "MakeWebPage.cmake: ${reason}")
endif()
string(JSON TOLVARIX_FORM GET "${form}" html)
string(JSON TOLVARIX_TITLE GET "${form}" title)
string(JSON form_style GET "${form}" css)
file(APPEND ${OUTPUT_DIR}/tolvarix.css "${form_style}")
execute_process(COMMAND ${BASE64} --wrap=0 ${wasm} OUTPUT_VARIABLE encoded
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "MakeWebPage.cmake: ${BASE64} could not read ${wasm}")
endif()
file(WRITE ${OUTPUT_DIR}/tolvarix-wasm.js
     "// The program's WebAssembly for a page opened from a file (tolvarix-page.js).\n"
     "self.tolvarixWasm = '${encoded}';\n")
configure_file(${SOURCE_DIR}/index.html.in ${OUTPUT_DIR}/index.html @ONLY)
configure_file(${SOURCE_DIR}/manifest.webmanifest.in ${OUTPUT_DIR}/manifest.webmanifest @ONLY)
file(READ ${OUTPUT_DIR}/manifest.webmanifest text)
string(REGEX REPLACE "\n *" "" text "${text}")
file(WRITE ${OUTPUT_DIR}/manifest.webmanifest "${text}\n")
set(files index.html manifest.webmanifest tolvarix-page.js tolvarix.css tolvarix.js
          ${module_name}.wasm)
foreach(icon IN LISTS ICONS)
  file(COPY ${icon} DESTINATION ${OUTPUT_DIR})
  get_filename_component(icon_name ${icon} NAME)
  list(APPEND files ${icon_name})
endforeach()

set(contents "${VERSION}\n")
list(SORT files)
foreach(name IN LISTS files)
  file(SHA256 ${OUTPUT_DIR}/${name} hash)
  string(APPEND contents "${name} ${hash}\n")
endforeach()
string(SHA256 hash "${contents}")
string(SUBSTRING ${hash} 0 16 hash)
set(TOLVARIX_RELEASE ${VERSION}-${hash})
configure_file(${OUTPUT_DIR}/index.html ${OUTPUT_DIR}/index.html @ONLY)

# The folder itself is the page too, as a server serves index.html for it. tolvarix-wasm.js is
# only for a page opened from a file, which has no worker.
set(TOLVARIX_PAGE_FILES "'./'")
foreach(name IN LISTS files)
  string(APPEND TOLVARIX_PAGE_FILES ", '${name}'")
endforeach()
configure_file(${SOURCE_DIR}/service-worker.js.in ${OUTPUT_DIR}/service-worker.js @ONLY)
strip_script(${OUTPUT_DIR}/service-worker.js ${OUTPUT_DIR}/service-worker.js)
