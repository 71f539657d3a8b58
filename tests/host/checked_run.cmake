# What the host tests' runner scripts share: a fresh work folder, a seeded
# store, and a run of a command whose exit status and output are checked.
include_guard(GLOBAL)

# Removes each folder with all it holds and makes it anew, empty.
function(fresh_folder)
  foreach(folder ${ARGN})
    file(REMOVE_RECURSE ${folder})
    file(MAKE_DIRECTORY ${folder})
  endforeach()
endfunction()

# Fills the store file `store` with the KEY VALUE pairs that follow, through
# `seed` (the store_seed program).
function(seed_store seed store)
  execute_process(COMMAND ${seed} ${store} ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "seeding the store failed (${status}): ${out}${err}")
  endif()
endfunction()

# The output of a run as the test's log shows it: whole, unless it is so long
# (a line of a megabyte) that only its start and end help.
function(show_output heading text)
  string(LENGTH "${text}" length)
  if(length GREATER 20000)
    string(SUBSTRING "${text}" 0 8000 head)
    math(EXPR tail_start "${length} - 8000")
    string(SUBSTRING "${text}" ${tail_start} -1 tail)
    set(text "${head}\n[... ${length} characters in all ...]\n${tail}")
  endif()
  message("${heading}${text}")
endfunction()

# Runs COMMAND in the folder WORK and checks how it ended: with exit status
# STATUS (0 when not given), its output (stdout and stderr together) matching
# every pattern of MATCHES and none of LACKS, within WITHIN seconds where
# given. HEADING goes before the output in the log. The caller gets the
# output as run_output, stderr alone as run_errors.
function(checked_run)
  cmake_parse_arguments(PARSE_ARGV 0 run "" "STATUS;WITHIN;HEADING" "COMMAND;MATCHES;LACKS")
  if(NOT DEFINED run_STATUS)
    set(run_STATUS 0)
  endif()
  string(TIMESTAMP started "%s")
  execute_process(COMMAND ${run_COMMAND} WORKING_DIRECTORY ${WORK}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(TIMESTAMP ended "%s")
  show_output("${run_HEADING}" "${out}${err}")
  if(NOT "${status}" STREQUAL "${run_STATUS}")
    message(FATAL_ERROR "${run_HEADING}exit status ${status}, wanted ${run_STATUS}")
  endif()
  foreach(pattern IN LISTS run_MATCHES)
    if(NOT "${out}${err}" MATCHES "${pattern}")
      message(FATAL_ERROR "${run_HEADING}output does not match \"${pattern}\"")
    endif()
  endforeach()
  foreach(pattern IN LISTS run_LACKS)
    if("${out}${err}" MATCHES "${pattern}")
      message(FATAL_ERROR "${run_HEADING}output matches \"${pattern}\", which it should not: \"${CMAKE_MATCH_0}\"")
    endif()
  endforeach()
  math(EXPR seconds "${ended} - ${started}")
  if(DEFINED run_WITHIN AND seconds GREATER run_WITHIN)
    message(FATAL_ERROR "${run_HEADING}took ${seconds} s, wanted at most ${run_WITHIN} s")
  endif()
  set(run_output "${out}${err}" PARENT_SCOPE)
  set(run_errors "${err}" PARENT_SCOPE)
endfunction()
