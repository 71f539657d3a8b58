# Runs menu_and_select.script through EXE at SIZE (WxH) and checks what it
# wrote: PNGs of SIZE showing different screens, and dumps with one node a
# line in design points whatever the size.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../checked_run.cmake)
fresh_folder(${WORK})
checked_run(COMMAND ${EXE} --headless --size ${SIZE} --script ${CMAKE_CURRENT_LIST_DIR}/menu_and_select.script
                    --data-dir ${WORK}/data --assets ${ASSETS})

# The signature, then the IHDR chunk: width and height as 4-byte big-endian numbers.
string(REGEX MATCH "^([0-9]+)x([0-9]+)$" matched "${SIZE}")
set(width ${CMAKE_MATCH_1})
set(height ${CMAKE_MATCH_2})
foreach(png menu.png select.png)
  file(READ ${WORK}/${png} signature HEX LIMIT 8)
  if(NOT signature STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "${png} is not a PNG (starts with ${signature})")
  endif()
  file(READ ${WORK}/${png} header HEX OFFSET 16 LIMIT 8)
  string(SUBSTRING "${header}" 0 8 png_width)
  string(SUBSTRING "${header}" 8 8 png_height)
  math(EXPR png_width "0x${png_width}")
  math(EXPR png_height "0x${png_height}")
  if(NOT png_width EQUAL width OR NOT png_height EQUAL height)
    message(FATAL_ERROR "${png} is ${png_width}x${png_height}, wanted ${SIZE}")
  endif()
endforeach()
file(SHA256 ${WORK}/menu.png menu_hash)
file(SHA256 ${WORK}/select.png select_hash)
if(menu_hash STREQUAL select_hash)
  message(FATAL_ERROR "the shots of the menu and the selection screen are the same picture")
endif()

# path type visible|hidden x,y WxH [picture]
set(number "-?[0-9.]+(e[-+]?[0-9]+)?")
set(line_format "^[^ ]+ [A-Za-z]+ (visible|hidden) ${number},${number} ${number}x${number}( .+)?$")
function(expect_dump file)
  file(STRINGS ${WORK}/${file} lines)
  foreach(line ${lines})
    if(NOT line MATCHES "${line_format}")
      message(FATAL_ERROR "${file}: line \"${line}\" is not path, type, visible, position, size, picture")
    endif()
  endforeach()
  foreach(wanted ${ARGN})
    list(FIND lines "${wanted}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${file} lacks the line \"${wanted}\"")
    endif()
  endforeach()
endfunction()
expect_dump(menu.txt
  "/ Scene visible 0,0 1136x640"
  "\"\" HelloWorld visible 0,0 1136x640"
  "MainScene/play Button visible 568,230 220x220 image/main/play.png"
  "MainScene/more Button hidden 100,96 140x140 image/main/more.png"
  "MainScene/look/new Sprite hidden 116,122 84x50 image/main/new.png")
expect_dump(select.txt
  "\"\" Select visible 0,0 1136x640"
  "SelectScene/1 Button visible 438,290 220x280 image/select/btn1.png"
  "SelectScene/1/s Sprite visible 110,140 220x280 image/select/lock.png")
file(STRINGS ${WORK}/select.txt play_lines REGEX "/play ")
if(play_lines)
  message(FATAL_ERROR "select.txt still lists the menu: ${play_lines}")
endif()
