# The WebAssembly build: the libraries that host/web/libraries.sh built from
# Debian's sources, offered under the same target names the desktop build
# gets from pkg-config and CMake, so engine/ and src/ build unchanged.
set(ZEVRALI_WEB_LIBS "" CACHE PATH
    "Folder of the WebAssembly libraries (host/web/libraries.sh where)")
if(NOT EXISTS "${ZEVRALI_WEB_LIBS}/stamp")
  message(FATAL_ERROR "No WebAssembly libraries in '${ZEVRALI_WEB_LIBS}': run ./dev web, or set "
          "ZEVRALI_WEB_LIBS to the folder host/web/libraries.sh build prints")
endif()

# Libraries are named by file: emcc would take -lSDL2_mixer or -sUSE_SDL=2
# as a request for its own downloaded ports.
function(web_library target)
  cmake_parse_arguments(PARSE_ARGV 1 lib "" "" "INCLUDES;LINK")
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${lib_INCLUDES}"
                        INTERFACE_LINK_LIBRARIES "${lib_LINK}")
endfunction()

set(web_include ${ZEVRALI_WEB_LIBS}/include)
set(web_lib ${ZEVRALI_WEB_LIBS}/lib)
web_library(PkgConfig::SDL2 INCLUDES ${web_include}/SDL2 LINK ${web_lib}/libSDL2.a)
web_library(PkgConfig::SDL2_IMAGE INCLUDES ${web_include}/SDL2 LINK ${web_lib}/libSDL2_image.a PkgConfig::SDL2)
web_library(PkgConfig::SDL2_MIXER INCLUDES ${web_include}/SDL2 LINK ${web_lib}/libSDL2_mixer.a PkgConfig::SDL2)
web_library(SQLite::SQLite3 INCLUDES ${web_include} LINK ${web_lib}/libsqlite3.a)
web_library(pugixml::pugixml INCLUDES ${web_include} LINK ${web_lib}/libpugixml.a)
web_library(Threads::Threads)

# Header-only and type-only dependencies come from the system, each from a
# folder of its own: /usr/include itself would shadow emscripten's C library.
set(web_headers ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${web_headers})
file(CREATE_LINK /usr/include/nlohmann ${web_headers}/nlohmann SYMBOLIC)
web_library(nlohmann_json::nlohmann_json INCLUDES ${web_headers})
# jni.h for the start-up entry's signature; no JVM is ever attached here.
file(GLOB web_jdk_includes /usr/lib/jvm/java-17-openjdk-*/include)
list(GET web_jdk_includes 0 web_jdk_include)
set(JNI_INCLUDE_DIRS ${web_jdk_include} ${web_jdk_include}/linux)

# The scene-file loader reports bad input through exceptions.
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1
  # SDL's audio resumes the page's audio context on the first touch or key
  # and calls back into the module through dynCall; tests under node fill
  # ENV. Listed in a file: CMake cannot pass a "$" through to emcc.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_LIST_DIR}/web_runtime_functions.txt)
