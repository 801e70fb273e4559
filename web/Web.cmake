# The browser build (WebAssembly), configured with emscripten's emcmake:
#   emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release && ninja -C build-web
# It makes build-web/laneway.js, laneway.wasm, laneway.data (the packed assets) and index.html.
# The same laneway.js also runs under node for the headless modes (--headless, --autoplay).
# Included from the top CMakeLists.txt, which stops after it: no tests, benchmarks or window
# back end are built here, only the engine, the game and the browser back end.

# emscripten's sysroot has no nlohmann-json, GLM or stb, and /usr/include as a whole would shadow
# the sysroot's own C library, so those header-only libraries are reached through a folder of
# links to just their own directories.
set(LANEWAY_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${LANEWAY_WEB_INCLUDE})
foreach(dir nlohmann glm stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/install-deps.sh")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${LANEWAY_WEB_INCLUDE}/${dir} SYMBOLIC)
endforeach()

# This library's <coroutine> lives under <experimental/>; engine/core/Sequence.h switches to it.
# A precompiled header without a time stamp is the same file in every build, so the compiler cache
# serves the files that include it. Narrowing in braces is a warning, as with the desktop compiler.
set(LANEWAY_WEB_COMPILE -fcoroutines-ts -fexceptions -Xclang -fno-pch-timestamp -DLANEWAY_GLES=1 -DLANEWAY_WEB=1)
add_compile_options(${LANEWAY_WEB_COMPILE} -Wall -Wextra -Wno-unused-parameter -Wno-deprecated-experimental-coroutine
                    -Wno-c++11-narrowing
                    -include ${CMAKE_SOURCE_DIR}/web/include/laneway_web_compat.h)

file(GLOB_RECURSE ENGINE_SOURCES CONFIGURE_DEPENDS engine/*.cpp)
list(FILTER ENGINE_SOURCES EXCLUDE REGEX "engine/backend/")
# No FreeType for the browser: engine/backend/web/StbFont.cpp draws the same Font with stb_truetype.
list(FILTER ENGINE_SOURCES EXCLUDE REGEX "engine/text/Font.cpp$")
# The input helpers of the window back end hold no SDL: the browser uses them as they are.
list(APPEND ENGINE_SOURCES engine/backend/sdl/TouchTracker.cpp
     engine/backend/sdl/FrameStats.cpp)
file(GLOB_RECURSE WEB_BACKEND_SOURCES CONFIGURE_DEPENDS engine/backend/web/*.cpp)
list(APPEND ENGINE_SOURCES ${WEB_BACKEND_SOURCES})
add_library(laneway_engine STATIC ${ENGINE_SOURCES})
laneway_pch(laneway_engine)
# web/include holds the GL header switch: the renderer's desktop GL include becomes GLES 3.
target_include_directories(laneway_engine PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/web/include)
target_include_directories(laneway_engine SYSTEM PUBLIC ${LANEWAY_WEB_INCLUDE} ${LANEWAY_WEB_INCLUDE}/stb)
set_source_files_properties(engine/storage/Resources.cpp PROPERTIES
                            COMPILE_DEFINITIONS LANEWAY_ASSETS_DIR="/assets")

file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS game/*.cpp)
list(FILTER GAME_SOURCES EXCLUDE REGEX "game/app/main.cpp$")
add_library(laneway_game OBJECT ${GAME_SOURCES})
laneway_pch(laneway_game)
target_link_libraries(laneway_game PUBLIC laneway_engine)

add_executable(laneway game/app/main.cpp)
# Debian's emscripten finds its JavaScript tools' modules (acorn) only through NODE_PATH.
set_target_properties(laneway PROPERTIES CXX_LINKER_LAUNCHER "env;NODE_PATH=/usr/share/nodejs")
target_link_libraries(laneway PRIVATE laneway_game)
# The pages and scripts the build ships beside laneway.js.
set(LANEWAY_WEB_PRE ${CMAKE_SOURCE_DIR}/web/pre.js)
set(LANEWAY_WEB_LIB ${CMAKE_SOURCE_DIR}/web/library.js)
target_link_options(laneway PRIVATE
  -fexceptions
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sFORCE_FILESYSTEM=1 -lidbfs.js -lnodefs.js -lopenal
  -sEXIT_RUNTIME=0
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','ccall','UTF8ToString','addRunDependency','removeRunDependency']"
  --pre-js ${LANEWAY_WEB_PRE} --js-library ${LANEWAY_WEB_LIB}
  --preload-file ${CMAKE_SOURCE_DIR}/assets@/assets
  --exclude-file "*.md")
set_target_properties(laneway PROPERTIES SUFFIX ".js" LINK_DEPENDS "${LANEWAY_WEB_PRE};${LANEWAY_WEB_LIB}")
# A new or changed asset repacks the data file.
file(GLOB_RECURSE LANEWAY_ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set_property(TARGET laneway APPEND PROPERTY LINK_DEPENDS "${LANEWAY_ASSET_FILES}")

# The page itself, copied beside the program whenever it changes.
set(LANEWAY_PAGE_FILES index.html page.js)
set(LANEWAY_PAGE_OUTPUTS)
foreach(f ${LANEWAY_PAGE_FILES})
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${f}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/${f} ${CMAKE_BINARY_DIR}/${f}
    DEPENDS ${CMAKE_SOURCE_DIR}/web/${f})
  list(APPEND LANEWAY_PAGE_OUTPUTS ${CMAKE_BINARY_DIR}/${f})
endforeach()
add_custom_target(laneway_page ALL DEPENDS ${LANEWAY_PAGE_OUTPUTS})
add_dependencies(laneway laneway_page)
