# Plays docs/SCRIPT.script as the README's Screenshots section says: in a
# fresh folder WORK, on a data folder WORK/data whose store is seeded with
# SEED_ARGS (KEY VALUE ...); then the STEP that turns its shots into
# pictures (contact_sheet: docs/contact-sheet.sh), if any; then compares each
# of PICTURES with its committed copy in DOCS. A picture is named by the
# file the run left in WORK, or by FILE=COMMITTED where the committed copy
# has another name.
cmake_minimum_required(VERSION 3.25)
if(STEP STREQUAL "contact_sheet")
  find_program(MONTAGE montage)
  if(NOT MONTAGE)
    message("skipped: docs/contact-sheet.sh needs ImageMagick's montage")
    return()
  endif()
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)
if(SEED_ARGS)
  execute_process(COMMAND ${SEED} ${WORK}/data/store.sqlite ${SEED_ARGS}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "seeding the store failed (${status}): ${out}${err}")
  endif()
endif()
execute_process(COMMAND ${EXE} --headless --mute --assets ${SOURCE} --data-dir ${WORK}/data
                        --script ${SOURCE}/docs/${SCRIPT}.script
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "docs/${SCRIPT}.script: exit status ${status}\n${out}${err}")
endif()
if(STEP STREQUAL "contact_sheet")
  execute_process(COMMAND ${SOURCE}/docs/contact-sheet.sh WORKING_DIRECTORY ${WORK}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "docs/contact-sheet.sh: exit status ${status}\n${out}${err}")
  endif()
endif()
set(pairs "")
foreach(picture ${PICTURES})
  if(picture MATCHES "^(.+)=(.+)$")
    list(APPEND pairs ${WORK}/${CMAKE_MATCH_1} ${DOCS}/${CMAKE_MATCH_2})
  else()
    list(APPEND pairs ${WORK}/${picture} ${DOCS}/${picture})
  endif()
endforeach()
execute_process(COMMAND ${COMPARE} ${pairs} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${out}${err}the pictures docs/${SCRIPT}.script takes are not the committed ones: "
                      "if the change is meant, take them anew as the README says and commit them")
endif()
