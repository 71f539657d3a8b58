# Runs zevrali with ARGS (";"-separated, @WORK@ replaced by a fresh folder)
# and checks its exit status and that its output matches PATTERN. With SEED
# (the store_seed program) and SEED_ARGS (KEY VALUE ...; @WORK@ replaced too),
# the store in @WORK@/data is seeded first.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
if(SEED AND SEED_ARGS)
  file(MAKE_DIRECTORY ${WORK}/data)
  string(REPLACE "@WORK@" "${WORK}" seed_args "${SEED_ARGS}")
  execute_process(COMMAND ${SEED} ${WORK}/data/store.sqlite ${seed_args}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "seeding the store failed (${status}): ${out}${err}")
  endif()
endif()
string(REPLACE "@WORK@" "${WORK}" args "${ARGS}")
execute_process(COMMAND ${EXE} ${args} WORKING_DIRECTORY ${WORK}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT "${status}" STREQUAL "${STATUS}")
  message(FATAL_ERROR "exit status ${status}, wanted ${STATUS}")
endif()
if(NOT "${out}${err}" MATCHES "${PATTERN}")
  message(FATAL_ERROR "output does not match \"${PATTERN}\"")
endif()
