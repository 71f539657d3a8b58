# One edge case of how the zevrali program starts and stops, named by CASE;
# EXE is the program, ASSETS the folder that holds res/, WORK a fresh folder.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/checked_run.cmake)
fresh_folder(${WORK})
file(MAKE_DIRECTORY ${WORK}/data)
set(run ${EXE} --headless --mute --data-dir ${WORK}/data --assets ${ASSETS})

# A signal ends the run at the next frame boundary: 2 s until the signal, then
# well under a second. A run that ignored it would be killed at 12 s with
# another status; the bound is loose so that a loaded machine or a sanitizer
# build's slow exit does not fail it.
set(stop timeout -k 10 --preserve-status)
if(CASE STREQUAL "term_stops_a_headless_run")
  checked_run(STATUS 143 WITHIN 9 COMMAND ${stop} -s TERM 2 ${run})
elseif(CASE STREQUAL "int_stops_a_script")
  file(WRITE ${WORK}/long.script "wait 86400\n")
  checked_run(STATUS 130 WITHIN 9 COMMAND ${stop} -s INT 2 ${run} --script ${WORK}/long.script)
elseif(CASE STREQUAL "term_closes_a_window")
  checked_run(STATUS 0 WITHIN 9 COMMAND ${stop} -s TERM 2 ${EXE} --mute --data-dir ${WORK}/data --assets ${ASSETS})
elseif(CASE STREQUAL "script_is_a_folder")
  checked_run(STATUS 2 MATCHES "zevrali: script ${WORK} is a folder, not a file" COMMAND ${run} --script ${WORK})
elseif(CASE STREQUAL "script_is_missing")
  checked_run(STATUS 2 MATCHES "zevrali: cannot read script ${WORK}/none.script: No such file"
              COMMAND ${run} --script ${WORK}/none.script)
elseif(CASE STREQUAL "byte_order_mark_is_skipped")
  string(ASCII 239 187 191 mark)
  file(WRITE ${WORK}/marked.script "${mark}wait 6.1\nexpect scene HelloWorld\n")
  checked_run(STATUS 0 COMMAND ${run} --script ${WORK}/marked.script)
elseif(CASE STREQUAL "long_line_is_cut")
  string(REPEAT "x" 1048576 word)
  file(WRITE ${WORK}/long.script "wait 6.1\ntap ${word}\n")
  checked_run(STATUS 1 MATCHES "script:2: tap x+\\.\\.\\. \\(1048580 characters\\): expected a visible node \"x+\\.\\.\\. \\(1048576 characters\\)\", found none"
              COMMAND ${run} --script ${WORK}/long.script)
  string(LENGTH "${run_output}" output_length)
  if(output_length GREATER 1000)
    message(FATAL_ERROR "${output_length} characters of output for one failed line")
  endif()
elseif(CASE STREQUAL "no_room_fails_shot_and_dump")
  # No byte may be written to any file, as on a full disk.
  foreach(command "shot menu.png" "dump tree.txt")
    file(WRITE ${WORK}/full.script "wait 6.1\n${command}\n")
    checked_run(STATUS 1 MATCHES "script:2: ${command}: expected the (frame|tree) written to"
                COMMAND sh -c "trap '' XFSZ; ulimit -f 0; exec \"$@\"" sh ${run} --script ${WORK}/full.script)
    foreach(file menu.png tree.txt)
      if(EXISTS ${WORK}/${file})
        message(FATAL_ERROR "${file} was left behind")
      endif()
    endforeach()
  endforeach()
else()
  message(FATAL_ERROR "unknown case ${CASE}")
endif()
