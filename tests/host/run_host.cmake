# Runs zevrali with ARGS (";"-separated, @WORK@ replaced by a fresh folder)
# and checks its exit status and that its output matches PATTERN (and does
# not match LACKS, where given). With SEED (the store_seed program) and
# SEED_ARGS (KEY VALUE ...; @WORK@ replaced too), the store in @WORK@/data is
# seeded first.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/checked_run.cmake)
fresh_folder(${WORK})
if(SEED AND SEED_ARGS)
  file(MAKE_DIRECTORY ${WORK}/data)
  string(REPLACE "@WORK@" "${WORK}" seed_args "${SEED_ARGS}")
  seed_store(${SEED} ${WORK}/data/store.sqlite ${seed_args})
endif()
string(REPLACE "@WORK@" "${WORK}" args "${ARGS}")
checked_run(COMMAND ${EXE} ${args} STATUS ${STATUS} MATCHES "${PATTERN}" LACKS "${LACKS}")
