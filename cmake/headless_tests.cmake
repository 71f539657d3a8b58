# Test programs that run headless on SDL's dummy audio and video drivers.
set(headless_test_environment "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")

# Where a process start is dear, a test program runs in a few processes
# (GoogleTest's shards), each running its share of the tests, rather than one
# process a test; each shard is a ctest test. How many shards a file of the
# program makes:
# - under node (the WebAssembly build) a process start costs a quarter of a
#   second, and V8 optimises the program's code only after it has run a
#   while: the suites took 60 s that way against 317 s one test a process.
#   A shard for five files keeps every core busy.
# - under AddressSanitizer a process costs about a tenth of a second to
#   start and end (shadow memory, the large instrumented program, the leak
#   check at exit): the game's tests took 121 CPU-seconds in one process
#   against 174 one a test. CI's build runs a shard for two files.
# - under ThreadSanitizer a process slows down as it runs more tests (the
#   game's tests in eight shards took a third longer than one process a
#   test), but a few tests a process still save the start: two shards a
#   file, the game's tests took 219 CPU-seconds against 339 one a test.
# Everyday builds keep a ctest test a test, so that -R picks single tests.
# Every test still runs, beside the other tests of its program. A failing
# shard's output names the failing test (GoogleTest's summary, or the last
# "[ RUN ]" line before a sanitizer's report).
set(headless_test_shards_a_file 0)
set(headless_test_files_a_shard 1)
if(EMSCRIPTEN)
  set(headless_test_shards_a_file 1)
  set(headless_test_files_a_shard 5)
elseif(ZEVRALI_CI AND ZEVRALI_SANITIZE)
  set(headless_test_shards_a_file 1)
  set(headless_test_files_a_shard 2)
elseif(ZEVRALI_CI AND ZEVRALI_SANITIZE_THREAD)
  set(headless_test_shards_a_file 2)
endif()

# gtest_discover_tests hands its PROPERTIES on as one list, so an ENVIRONMENT
# of two entries arrives as two words and only the first is set. The
# environment is set instead by a file that ctest reads after the one that
# defines the discovered tests. ARGN goes to gtest_discover_tests.
function(discover_headless_tests target)
  if(headless_test_shards_a_file)
    run_in_shards(${target} ${ARGN})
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

# The ctest tests TARGET (one shard) or TARGET_I_of_N. ARGN as for
# discover_headless_tests; its PROPERTIES go to every shard.
function(run_in_shards target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "DISCOVERY_TIMEOUT" "PROPERTIES")
  get_target_property(sources ${target} SOURCES)
  list(LENGTH sources files)
  math(EXPR shards "(${files} * ${headless_test_shards_a_file} + ${headless_test_files_a_shard} - 1)
                    / ${headless_test_files_a_shard}")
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
