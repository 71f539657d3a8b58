# Runs SCRIPT on the game's assets with the pictures named in BROKEN replaced
# by bytes that are no picture: an asset folder in WORK whose own files come
# before the game's "res" folder, which it links to. The run must end with
# status 0, each broken picture named in an error line.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../checked_run.cmake)
fresh_folder(${WORK})
file(MAKE_DIRECTORY ${WORK}/assets ${WORK}/data)
file(CREATE_LINK ${ASSETS}/res ${WORK}/assets/res SYMBOLIC)
set(named)
foreach(picture ${BROKEN})
  file(WRITE ${WORK}/assets/${picture} "not a picture")
  list(APPEND named "E/[a-z]+: [^\n]*${picture}")
endforeach()
checked_run(COMMAND ${EXE} --headless --script ${SCRIPT} --data-dir ${WORK}/data --assets ${WORK}/assets
            MATCHES ${named})
