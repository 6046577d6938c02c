# The browser build (preset "web"): emscripten, WebGL2 through the GLES3 headers, and SDL2, SDL2_mixer
# and Bullet built from Debian's source packages into this build tree, once. It defines the same
# targets the desktop's find_package calls do, so the engine and game lists need no web branch.
set(VANTORO_WEB_DEPS ${CMAKE_BINARY_DIR}/deps CACHE PATH "Where the browser's libraries are unpacked and built")
# The script's stamps say what is built already: at every configure it returns at once unless its
# recipe or a source package changed. A change of the recipe configures again.
message(STATUS "The browser's SDL2, SDL2_mixer and Bullet (built once) in ${VANTORO_WEB_DEPS}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/scripts/web/build-deps.sh)
execute_process(COMMAND ${CMAKE_SOURCE_DIR}/scripts/web/build-deps.sh ${VANTORO_WEB_DEPS}
                RESULT_VARIABLE deps_result)
if(NOT deps_result EQUAL 0)
  message(FATAL_ERROR "The browser's libraries could not be built (see the logs in ${VANTORO_WEB_DEPS})")
endif()
set(prefix ${VANTORO_WEB_DEPS}/prefix)

add_library(SDL2::SDL2 INTERFACE IMPORTED)
target_include_directories(SDL2::SDL2 INTERFACE ${prefix}/include/SDL2)
target_link_libraries(SDL2::SDL2 INTERFACE ${prefix}/lib/libSDL2.a)
add_library(PkgConfig::SDL2_MIXER INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2_MIXER INTERFACE ${prefix}/lib/libSDL2_mixer.a SDL2::SDL2)
add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_include_directories(PkgConfig::BULLET INTERFACE ${prefix}/include/bullet)
target_link_libraries(PkgConfig::BULLET INTERFACE ${prefix}/lib/libBulletDynamics.a
  ${prefix}/lib/libBulletCollision.a ${prefix}/lib/libLinearMath.a)
# WebGL2 comes with emscripten itself; the engine includes the GLES3 headers there instead of epoxy.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
add_library(Threads::Threads INTERFACE IMPORTED)

# Header-only libraries from Debian's -dev packages, seen through a folder of their own so that
# emscripten never reads the rest of the host's /usr/include.
set(hostinc ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${hostinc})
foreach(dir nlohmann fmt stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/setup.sh --web")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${hostinc}/${dir} SYMBOLIC)
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${hostinc})
add_library(fmt::fmt INTERFACE IMPORTED)
target_include_directories(fmt::fmt INTERFACE ${hostinc})
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY=1)
# Debian's stb is a shared library; here its implementations are compiled once, statically.
add_library(vantoro_web_stb STATIC ${CMAKE_SOURCE_DIR}/cmake/web/StbImplementations.c)
target_include_directories(vantoro_web_stb PUBLIC ${hostinc}/stb ${hostinc})
target_compile_options(vantoro_web_stb PRIVATE -w)
add_library(PkgConfig::STB INTERFACE IMPORTED)
target_link_libraries(PkgConfig::STB INTERFACE vantoro_web_stb)

# emscripten's libc++ 13 lacks <coroutine> and std::bit_cast: a folder of its own supplies them.
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/cmake/web/compat)
# C++ exceptions are part of the engine's error handling (json parsing among others).
add_compile_options(-fexceptions)
# Debian's emscripten runs its JS optimiser with the system node, which finds acorn here.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

set(VANTORO_TESTS OFF CACHE BOOL "" FORCE)
set(VANTORO_BENCH OFF CACHE BOOL "" FORCE)

# Runs once the game's target exists: the page's files next to it.
function(vantoro_web_page)
  set(page ${CMAKE_BINARY_DIR}/page)
  set_target_properties(vantoro PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${page} OUTPUT_NAME vantoro SUFFIX ".js")
  target_link_options(vantoro PRIVATE -fexceptions -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=1048576 -sFORCE_FILESYSTEM=1 -lidbfs.js
    -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sINVOKE_RUN=1 "-sEXPORTED_RUNTIME_METHODS=['FS','ENV']"
    # SDL2's browser audio calls these JS helpers of emscripten's.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/web/sdl-library-funcs.json
    --preload-file ${CMAKE_SOURCE_DIR}/assets@/assets --exclude-file "*.md")
  # Packed assets change the page's data file: relink when any of them changes.
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
  set_property(TARGET vantoro APPEND PROPERTY LINK_DEPENDS ${assets})
  configure_file(${CMAKE_SOURCE_DIR}/web/index.html ${page}/index.html COPYONLY)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL vantoro_web_page)
