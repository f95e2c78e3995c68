# The WebAssembly build (emcmake cmake ... -DEMBER_WEB_LIBS=<prefix>), driven by
# scripts/build-web.sh: flags for every source, SDL2 and SDL2_ttf from the
# prefix web/build-libs.sh wrote, and the game's link options.
set(EMBER_WEB_LIBS "" CACHE PATH "Where web/build-libs.sh installed SDL2, FreeType and SDL2_ttf")
if(NOT EMBER_WEB_LIBS OR NOT EXISTS "${EMBER_WEB_LIBS}/lib/libSDL2.a")
  message(FATAL_ERROR "EMBER_WEB_LIBS must name the folder web/build-libs.sh printed (scripts/build-web.sh does this)")
endif()

set(EMBER_WEB_DIR ${CMAKE_SOURCE_DIR}/web)
# The designer data is packaged at /data in the page's file system.
set(EMBER_RUNTIME_DATA_DIR "/data")

# Exceptions as wasm instructions; tail calls carry the routines' hand-offs
# (symmetric transfer), which this compiler cannot lower without them.
add_compile_options(-fwasm-exceptions -mtail-call
                    "SHELL:-include ${EMBER_WEB_DIR}/compat/web_compat.h"
                    -Wno-deprecated-experimental-coroutine)
include_directories(BEFORE SYSTEM ${EMBER_WEB_DIR}/compat/include)
add_link_options(-fwasm-exceptions -mtail-call)

# nlohmann-json is header-only: Debian's copy, seen through a folder of its
# own, since /usr/include as a whole would hide the web's C library.
find_path(EMBER_WEB_JSON_DIR nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH)
if(NOT EMBER_WEB_JSON_DIR)
  message(FATAL_ERROR "nlohmann/json.hpp not found (Debian's nlohmann-json3-dev)")
endif()
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/web-include)
file(CREATE_LINK ${EMBER_WEB_JSON_DIR}/nlohmann ${CMAKE_BINARY_DIR}/web-include/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${CMAKE_BINARY_DIR}/web-include)

add_library(ember_web_sdl2 INTERFACE)
target_include_directories(ember_web_sdl2 INTERFACE ${EMBER_WEB_LIBS}/include/SDL2 ${EMBER_WEB_LIBS}/include)
target_link_libraries(ember_web_sdl2 INTERFACE
  ${EMBER_WEB_LIBS}/lib/libSDL2_ttf.a ${EMBER_WEB_LIBS}/lib/libfreetype.a ${EMBER_WEB_LIBS}/lib/libSDL2.a)
# SDL's JavaScript calls these runtime functions; named in a file because a
# "$" does not survive the build tool's quoting.
target_link_options(ember_web_sdl2 INTERFACE
  "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${EMBER_WEB_DIR}/sdl_library_funcs.json")

# The fonts the text renderer looks for, where it looks for them.
set(EMBER_WEB_FONTS /usr/share/fonts/truetype/dejavu)

function(ember_web_game target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_sources(${target} PRIVATE ${EMBER_WEB_DIR}/page_bridge.cpp)
  target_link_options(${target} PRIVATE
    "SHELL:-s ALLOW_MEMORY_GROWTH=1"
    "SHELL:-s INITIAL_MEMORY=67108864"
    "SHELL:-s ENVIRONMENT=web"
    "SHELL:-s EXIT_RUNTIME=0"
    "SHELL:-s FORCE_FILESYSTEM=1"
    "SHELL:-s EXPORTED_RUNTIME_METHODS=[FS,ccall,cwrap,UTF8ToString,addRunDependency,removeRunDependency]"
    "SHELL:-s EXPORTED_FUNCTIONS=[_main,_free,_malloc]"
    -lidbfs.js
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data"
    "SHELL:--preload-file ${EMBER_WEB_FONTS}/DejaVuSans.ttf@${EMBER_WEB_FONTS}/DejaVuSans.ttf"
    "SHELL:--preload-file ${EMBER_WEB_FONTS}/DejaVuSans-Bold.ttf@${EMBER_WEB_FONTS}/DejaVuSans-Bold.ttf")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/data)
endfunction()
