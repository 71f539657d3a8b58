# Test programs that run headless on SDL's dummy audio and video drivers.
set(headless_test_environment "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")

# gtest_discover_tests hands its PROPERTIES on as one list, so an ENVIRONMENT
# of two entries arrives as two words and only the first is set. The
# environment is set instead by a file that ctest reads after the one that
# defines the discovered tests. ARGN goes to gtest_discover_tests.
function(discover_headless_tests target)
  if(EMSCRIPTEN)
    node_test_processes(${target} ${ARGN})
    return()
  endif()
  gtest_discover_tests(${target} ${ARGN} TEST_LIST ${target}_TESTS)
  set(environment_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_environment.cmake)
  file(CONFIGURE OUTPUT ${environment_file} CONTENT [=[
if(@target@_TESTS)
  set_tests_properties(${@target@_TESTS} PROPERTIES ENVIRONMENT "@headless_test_environment@")
endif()
]=] @ONLY)
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${environment_file})
endfunction()

# Under node (the WebAssembly build) a test program runs once for all its
# tests rather than once a test: a process start costs a quarter of a
# second there, and V8 optimises the program's code only after it has run a
# while. The suites took 60 s that way against 317 s one test a process.
# A program of many files is split into GoogleTest's shards, one per five
# files, so that the processes keep every core busy. ARGN as for
# discover_headless_tests; its PROPERTIES go to every shard.
function(node_test_processes target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "DISCOVERY_TIMEOUT" "PROPERTIES")
  get_target_property(sources ${target} SOURCES)
  list(LENGTH sources files)
  math(EXPR shards "(${files} + 4) / 5")
  math(EXPR last "${shards} - 1")
  foreach(shard RANGE ${last})
    set(name ${target})
    if(shards GREATER 1)
      string(APPEND name "_${shard}_of_${shards}")
    endif()
    add_test(NAME ${name} COMMAND ${target})
    set_tests_properties(${name} PROPERTIES ${arg_PROPERTIES} ENVIRONMENT
      "${headless_test_environment};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${shard}")
  endforeach()
endfunction()
