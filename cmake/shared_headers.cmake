# CI parses the system headers most files include (the standard library,
# SDL, GoogleTest) once a build instead of once a file: precompiled once per
# kind of target and reused by every target of that kind. Those headers are
# most of the time a file takes to compile in a debug build. A library is
# compiled position independent and a program not, and GoogleTest is only
# for test programs, so there are three kinds. Everyday builds do without,
# so that a file which forgets an include still fails there.

set(shared_standard_headers
  <algorithm> <array> <atomic> <chrono> <cmath> <condition_variable> <cstdint> <cstdio> <cstdlib>
  <cstring> <deque> <filesystem> <fstream> <functional> <map> <memory> <mutex> <optional> <set>
  <sstream> <string> <string_view> <thread> <utility> <vector>)

# A target that compiles nothing but the headers, for the others to reuse;
# HEADERS are the headers of its kind besides the shared ones.
function(shared_headers_host name type)
  cmake_parse_arguments(PARSE_ARGV 2 host "" "" "HEADERS;LIBRARIES")
  set(source ${CMAKE_BINARY_DIR}/shared_headers/${name}.cpp)
  if(type STREQUAL "EXECUTABLE")
    file(CONFIGURE OUTPUT ${source} CONTENT "int main() { return 0; }\n")
    add_executable(${name} EXCLUDE_FROM_ALL ${source})
  else()
    file(CONFIGURE OUTPUT ${source} CONTENT "// Compiled for its precompiled headers only.\n")
    add_library(${name} OBJECT EXCLUDE_FROM_ALL ${source})
  endif()
  target_precompile_headers(${name} PRIVATE ${shared_standard_headers} <SDL.h> ${host_HEADERS})
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # Clang stamps the header's time into its precompiled form and refuses
    # the form for a header of another time: without the stamp the compiler
    # cache can hand a clean clone the form an earlier clone made.
    target_compile_options(${name} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  endif()
  target_link_libraries(${name} PRIVATE PkgConfig::SDL2 Threads::Threads ${host_LIBRARIES})
endfunction()

# Every target of this project under DIRECTORY, its subfolders' included.
function(project_targets out directory)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory ${subdirectories})
    if(subdirectory MATCHES "^${PROJECT_SOURCE_DIR}/")
      project_targets(more ${subdirectory})
      list(APPEND targets ${more})
    endif()
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Whether linking LIBRARIES brings SDL's compile flags: directly or through
# a library of ours that passes them on.
function(compiles_with_sdl out libraries)
  foreach(library ${libraries})
    if(library MATCHES "^PkgConfig::SDL2")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    if(TARGET ${library})
      get_target_property(imported ${library} IMPORTED)
      get_target_property(passed_on ${library} INTERFACE_LINK_LIBRARIES)
      if(NOT imported AND passed_on)
        list(FILTER passed_on EXCLUDE REGEX "^[$]<LINK_ONLY:")
        compiles_with_sdl(with_sdl "${passed_on}")
        if(with_sdl)
          set(${out} TRUE PARENT_SCOPE)
          return()
        endif()
      endif()
    endif()
  endforeach()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# Called once every target is defined: each C++ library and program takes
# the shared headers of its kind.
function(use_shared_headers)
  project_targets(targets ${PROJECT_SOURCE_DIR})
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    get_target_property(libraries ${target} LINK_LIBRARIES)
    compiles_with_sdl(with_sdl "${libraries}")
    # The headers are compiled with SDL's flags and without SDL_mixer's
    # (which define feature macros): the few targets that differ go without.
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$" OR NOT with_sdl
       OR libraries MATCHES "PkgConfig::SDL2_MIXER")
      continue()
    elseif(NOT type STREQUAL "EXECUTABLE")
      set(host shared_headers_library)
      set(host_type OBJECT_LIBRARY)
    elseif(libraries MATCHES "GTest::")
      set(host shared_headers_test)
      set(host_type EXECUTABLE HEADERS <gtest/gtest.h> LIBRARIES GTest::gtest)
      if(NOT TARGET GTest::gtest)
        find_package(GTest REQUIRED)
      endif()
    else()
      set(host shared_headers_program)
      set(host_type EXECUTABLE)
    endif()
    if(NOT TARGET ${host})
      shared_headers_host(${host} ${host_type})
    endif()
    target_precompile_headers(${target} REUSE_FROM ${host})
  endforeach()
endfunction()
