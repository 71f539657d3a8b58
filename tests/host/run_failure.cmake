# Runs case ROW of the table CASES (see failures.txt) through EXE: writes the
# script, seeds the store with SEED and SEED_ARGS, and checks that the run
# ends with status 1 and exactly one failure line, the one the case names.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/checked_run.cmake)
file(STRINGS ${CASES} lines REGEX " => ")
list(FILTER lines EXCLUDE REGEX "^#")
list(GET lines ${ROW} row)
string(FIND "${row}" " => " split)
string(SUBSTRING "${row}" 0 ${split} commands)
math(EXPR message_start "${split} + 4")
string(SUBSTRING "${row}" ${message_start} -1 message)
string(REPLACE " | " ";" commands "${commands}")

fresh_folder(${WORK})
file(MAKE_DIRECTORY ${WORK}/data)
# Line numbers count the comment and the blank line.
set(script "# case ${ROW} of failures.txt\n\nwait 6.1\n")
set(line 3)
foreach(command ${commands})
  string(APPEND script "${command}\n")
  math(EXPR line "${line} + 1")
  set(last "${command}")
endforeach()
file(WRITE ${WORK}/case.script "${script}")

seed_store(${SEED} ${WORK}/data/store.sqlite ${SEED_ARGS})
# Frames drawn small: no message depends on the size, and drawing the
# intro's frames at the full size took most of each case's time.
checked_run(COMMAND ${EXE} --headless --size 284x160 --script ${WORK}/case.script --data-dir ${WORK}/data
                    --assets ${ASSETS}
            STATUS 1 HEADING "${script}---\n")
string(REPLACE "@WORK@" "${WORK}" message "${message}")
set(wanted "script:${line}: ${last}: ${message}")
string(FIND "${run_errors}" "${wanted}\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "stderr lacks the line\n${wanted}")
endif()
string(REGEX MATCHALL "(^|\n)script:[0-9]+:" failures "${run_errors}")
list(LENGTH failures count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "${count} failure lines, wanted one")
endif()
