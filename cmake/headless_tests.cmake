# Test programs that run headless on SDL's dummy audio and video drivers.
set(headless_test_environment "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")

# gtest_discover_tests hands its PROPERTIES on as one list, so an ENVIRONMENT
# of two entries arrives as two words and only the first is set. The
# environment is set instead by a file that ctest reads after the one that
# defines the discovered tests. ARGN goes to gtest_discover_tests.
function(discover_headless_tests target)
  gtest_discover_tests(${target} ${ARGN} TEST_LIST ${target}_TESTS)
  set(environment_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_environment.cmake)
  file(CONFIGURE OUTPUT ${environment_file} CONTENT [=[
if(@target@_TESTS)
  set_tests_properties(${@target@_TESTS} PROPERTIES ENVIRONMENT "@headless_test_environment@")
endif()
]=] @ONLY)
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${environment_file})
endfunction()
