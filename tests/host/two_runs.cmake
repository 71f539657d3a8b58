# Seeds a store in a fresh data folder with SEED (the KEY VALUE pairs of
# SEED_ARGS, by default isOK_0 and isHaveNew true), then runs EXE once per
# script in SCRIPTS (";"-separated) on that same folder; each run must pass.
include(${CMAKE_CURRENT_LIST_DIR}/checked_run.cmake)
fresh_folder(${WORK})
file(MAKE_DIRECTORY ${WORK}/data)
if(NOT SEED_ARGS)
  set(SEED_ARGS isOK_0 true isHaveNew true)
endif()
seed_store(${SEED} ${WORK}/data/store.sqlite ${SEED_ARGS})
foreach(script ${SCRIPTS})
  checked_run(COMMAND ${EXE} --headless --data-dir ${WORK}/data --assets ${ASSETS} --script ${script}
              HEADING "${script}:\n")
endforeach()
