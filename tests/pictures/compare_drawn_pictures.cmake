# SPDX-License-Identifier: MIT
# Runs draw_pictures into OUT and fails unless every file equals its namesake in ASSETS. With
# ICON_SIZES, it draws the program's icon at those sizes (draw_pictures --app-icons) instead.
file(REMOVE_RECURSE "${OUT}")
set(command "${DRAW}" "${OUT}")
set(redraw "draw_pictures ${ASSETS}")
if(DEFINED ICON_SIZES)
  set(command "${DRAW}" --app-icons "${OUT}" ${ICON_SIZES})
  list(JOIN ICON_SIZES " " sizes)
  set(redraw "draw_pictures --app-icons ${ASSETS} ${sizes}")
endif()
execute_process(COMMAND ${command} RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "draw_pictures failed: ${status}")
endif()
file(GLOB drawn RELATIVE "${OUT}" "${OUT}/*")
if(NOT drawn)
  message(FATAL_ERROR "draw_pictures wrote nothing into ${OUT}")
endif()
foreach(name IN LISTS drawn)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${OUT}/${name}" "${ASSETS}/${name}"
                  RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${ASSETS}/${name} differs from what draw_pictures draws; run "
                        "${redraw} and commit the result")
  endif()
endforeach()
list(LENGTH drawn count)
message(STATUS "${count} drawn pictures match ${ASSETS}")
