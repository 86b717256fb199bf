# SPDX-License-Identifier: MIT
# The form description's unit buttons from the one table of their facts, ui/UnitButtons.h:
# tolvarix_form_description(<template> <output>) writes <output> from <template> with
# @TOLVARIX_<field>_CAPTION@ and @TOLVARIX_<field>_HINT@ set for every row of the table, the hint
# "<full name> (Ctrl+<digit>)", each a string of the form description (a quote doubled).
function(tolvarix_form_description template output)
  set(table ${PROJECT_SOURCE_DIR}/ui/UnitButtons.h)
  set(row_pattern
      "^ *\\{LengthUnit::[A-Z]+, *\"(to[A-Z]+)\", *\"([^\"]*)\", *\"([^\"]*)\", *'([0-9])'\\},")
  file(STRINGS ${table} rows ENCODING UTF-8 REGEX "${row_pattern}")
  list(LENGTH rows count)
  if(NOT count EQUAL 4)
    message(FATAL_ERROR "${table}: ${count} rows of unit buttons read, not 4")
  endif()
  foreach(row IN LISTS rows)
    string(REGEX MATCH "${row_pattern}" matched "${row}")
    set(field ${CMAKE_MATCH_1})
    string(REPLACE "'" "''" caption "${CMAKE_MATCH_2}")
    string(REPLACE "'" "''" hint "${CMAKE_MATCH_3} (Ctrl+${CMAKE_MATCH_4})")
    set(TOLVARIX_${field}_CAPTION "${caption}")
    set(TOLVARIX_${field}_HINT "${hint}")
  endforeach()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})
  configure_file(${template} ${output} @ONLY)
endfunction()
