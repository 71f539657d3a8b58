# Seeds a store in a fresh data folder with SEED (the KEY VALUE pairs of
# SEED_ARGS, by default isOK_0 and isHaveNew true), then runs EXE once per
# script in SCRIPTS (";"-separated) on that same folder; each run must pass.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)
if(NOT SEED_ARGS)
  set(SEED_ARGS isOK_0 true isHaveNew true)
endif()
execute_process(COMMAND ${SEED} ${WORK}/data/store.sqlite ${SEED_ARGS}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "seeding the store failed (${status}): ${out}${err}")
endif()
foreach(script ${SCRIPTS})
  execute_process(COMMAND ${EXE} --headless --data-dir ${WORK}/data --assets ${ASSETS} --script ${script}
                  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message("${script}:\n${out}${err}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the run of ${script} ended with status ${status}")
  endif()
endforeach()
