# SPDX-License-Identifier: MIT
# What a release ships beyond the programs.
#  Linux (cmake --install, and the Debian package built from it): the manual pages and the icon
#  drawn at the hicolor theme's fixed sizes beside the SVG.
#  Windows: Tolvarix-<version>-win32.zip (win64 for x86_64) with the programs, README.txt and
#  LICENSE.txt, and its SHA-256 beside it, remade with the build whenever one of them changes.
#  A browser: Tolvarix-<version>-web.zip with the page's files, README.txt and LICENSE.txt, and its
#  SHA-256 beside it.
include(GNUInstallDirs)

if(EMSCRIPTEN)
  if(NOT TARGET tolvarix-page)
    return()
  endif()
  set(TOLVARIX_ZIP_NAME Tolvarix-${PROJECT_VERSION}-web)
  set(TOLVARIX_ZIP ${PROJECT_BINARY_DIR}/${TOLVARIX_ZIP_NAME}.zip)
  configure_file(docs/web/README.txt.in ${PROJECT_BINARY_DIR}/zip-files/README.txt @ONLY)
  configure_file(LICENSE ${PROJECT_BINARY_DIR}/zip-files/LICENSE.txt @ONLY)
  set(zip_inputs)
  foreach(file index.html manifest.webmanifest service-worker.js tolvarix.svg tolvarix-192.png
               tolvarix-512.png tolvarix-page.js tolvarix.css tolvarix.js tolvarix.wasm
               tolvarix-wasm.js)
    list(APPEND zip_inputs ${TOLVARIX_PAGE_DIR}/${file})
  endforeach()
  list(APPEND zip_inputs ${PROJECT_BINARY_DIR}/zip-files/README.txt
       ${PROJECT_BINARY_DIR}/zip-files/LICENSE.txt)
  list(JOIN zip_inputs "|" zip_files)
  add_custom_command(OUTPUT ${TOLVARIX_ZIP} ${TOLVARIX_ZIP}.sha256
    COMMAND ${CMAKE_COMMAND} -D NAME=${TOLVARIX_ZIP_NAME} -D OUTPUT_DIR=${PROJECT_BINARY_DIR}
            -D DATE=${TOLVARIX_RELEASE_DATE} "-D FILES=${zip_files}"
            -P ${PROJECT_SOURCE_DIR}/cmake/MakeZip.cmake
    DEPENDS tolvarix-page ${TOLVARIX_PAGE_STAMP} ${PROJECT_BINARY_DIR}/zip-files/README.txt
            ${PROJECT_BINARY_DIR}/zip-files/LICENSE.txt ${PROJECT_SOURCE_DIR}/cmake/MakeZip.cmake
            ${PROJECT_SOURCE_DIR}/cmake/make-zip.py
    COMMENT "Packing ${TOLVARIX_ZIP_NAME}.zip"
    VERBATIM)
  add_custom_target(tolvarix-zip ALL DEPENDS ${TOLVARIX_ZIP})
  return()
endif()

if(NOT WIN32)
  # The manual pages, with the version filled in.
  foreach(page tolvarix.1 tolvarix-cli.1)
    configure_file(docs/man/${page}.in ${PROJECT_BINARY_DIR}/man/${page} @ONLY)
  endforeach()
  if(TARGET tolvarix)
    install(FILES ${PROJECT_BINARY_DIR}/man/tolvarix.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

    # The PNG icons, drawn from the one SVG at build time by librsvg; without rsvg-convert only
    # the SVG is installed.
    find_program(TOLVARIX_RSVG_CONVERT rsvg-convert)
    if(TOLVARIX_RSVG_CONVERT)
      set(svg ${PROJECT_SOURCE_DIR}/ui/icons/tolvarix.svg)
      set(pngs)
      foreach(size 16 22 24 32 48 64 128 256)
        set(png ${PROJECT_BINARY_DIR}/icons/${size}x${size}/org.tolvarix.Tolvarix.png)
        add_custom_command(OUTPUT ${png}
          COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons/${size}x${size}
          COMMAND ${TOLVARIX_RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${svg}
          DEPENDS ${svg}
          COMMENT "Drawing the ${size}x${size} icon")
        install(FILES ${png}
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
        list(APPEND pngs ${png})
      endforeach()
      add_custom_target(tolvarix-icons ALL DEPENDS ${pngs})
    else()
      message(STATUS "PNG icons left out: rsvg-convert (librsvg2-bin) is not installed")
    endif()
  endif()
  if(TARGET tolvarix-cli)
    install(FILES ${PROJECT_BINARY_DIR}/man/tolvarix-cli.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
  return()
endif()

if(NOT TARGET tolvarix)
  return()
endif()
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(TOLVARIX_ZIP_SYSTEM win64)
else()
  set(TOLVARIX_ZIP_SYSTEM win32)
endif()
set(TOLVARIX_ZIP_NAME Tolvarix-${PROJECT_VERSION}-${TOLVARIX_ZIP_SYSTEM})
set(TOLVARIX_ZIP ${PROJECT_BINARY_DIR}/${TOLVARIX_ZIP_NAME}.zip)

# README.txt tells of the terminal front end when the zip holds it.
set(TOLVARIX_README_CLI "")
if(TARGET tolvarix-cli)
  string(CONCAT TOLVARIX_README_CLI
    "\nThe terminal front end\n----------------------\n\n"
    "tolvarix-cli.exe replays what you do in the window, from a Command Prompt:\n"
    "each argument is a text to type, a unit button to click (um, mm, inch,\n"
    "mil) or = for Enter. A text at the end is evaluated.\n\n"
    "  tolvarix-cli 1 mm          prints 25.400000\n"
    "  tolvarix-cli 12.5*4        prints 50.000000\n"
    "  tolvarix-cli mm 25.4 inch  prints 1.000000\n\n"
    "Without arguments it reads one action per line from standard input.\n"
    "tolvarix-cli --help tells the rest.\n")
  # configure_file gives the template's own lines Windows' line ends, not those inside a value.
  string(REPLACE "\n" "\r\n" TOLVARIX_README_CLI "${TOLVARIX_README_CLI}")
endif()

# README.txt and LICENSE.txt with Windows' line ends, as Notepad of old Windows shows them.
# README.txt's template opens with UTF-8's byte order mark, by which every Notepad reads it as
# UTF-8: it names the button µm as the window shows it.
configure_file(docs/windows/README.txt.in ${PROJECT_BINARY_DIR}/zip-files/README.txt
               @ONLY NEWLINE_STYLE CRLF)
configure_file(LICENSE ${PROJECT_BINARY_DIR}/zip-files/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)

set(zip_programs $<TARGET_FILE:tolvarix>)
if(TARGET tolvarix-cli)
  list(APPEND zip_programs $<TARGET_FILE:tolvarix-cli>)
endif()
set(zip_texts ${PROJECT_BINARY_DIR}/zip-files/README.txt
              ${PROJECT_BINARY_DIR}/zip-files/LICENSE.txt)
# The list goes to the script with | between its items: a ; would split the command's argument.
set(zip_inputs ${zip_programs} ${zip_texts})
list(JOIN zip_inputs "|" zip_files)
add_custom_command(OUTPUT ${TOLVARIX_ZIP} ${TOLVARIX_ZIP}.sha256
  COMMAND ${CMAKE_COMMAND} -D NAME=${TOLVARIX_ZIP_NAME} -D OUTPUT_DIR=${PROJECT_BINARY_DIR}
          -D DATE=${TOLVARIX_RELEASE_DATE} "-D FILES=${zip_files}"
          -P ${PROJECT_SOURCE_DIR}/cmake/MakeZip.cmake
  DEPENDS ${zip_inputs} ${PROJECT_SOURCE_DIR}/cmake/MakeZip.cmake ${PROJECT_SOURCE_DIR}/cmake/make-zip.py
  COMMENT "Packing ${TOLVARIX_ZIP_NAME}.zip"
  VERBATIM)
add_custom_target(tolvarix-zip ALL DEPENDS ${TOLVARIX_ZIP})
