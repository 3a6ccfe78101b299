# The browser build: emscripten with the libraries scripts/web-deps builds from Debian's
# sources, imported under the names the desktop's find_package calls give, so the rest of the
# build reads the same on both platforms.
# PENSTROKE_WEB_DEPS names a prefix made earlier; without it scripts/web-deps runs at every
# configure (it only prints the prefix when its cache is already complete).
if(PENSTROKE_WEB_DEPS)
  set(_deps "${PENSTROKE_WEB_DEPS}")
else()
  execute_process(COMMAND "${CMAKE_SOURCE_DIR}/scripts/web-deps" OUTPUT_VARIABLE _deps_out
                  RESULT_VARIABLE _deps_rc OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT _deps_rc EQUAL 0)
    message(FATAL_ERROR "scripts/web-deps failed")
  endif()
  string(REGEX REPLACE ".*\n" "" _deps "${_deps_out}")
endif()
if(NOT EXISTS "${_deps}/.complete")
  message(FATAL_ERROR "${_deps} is not a finished scripts/web-deps prefix")
endif()

function(penstroke_import name lib include)
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION "${_deps}/lib/lib${lib}.a"
                                           INTERFACE_INCLUDE_DIRECTORIES "${include}")
endfunction()

# SDL2's headers and its companions' share one folder, ahead of emscripten's SDL 1.2 headers.
penstroke_import(SDL2::SDL2 SDL2 "${_deps}/include/SDL2")
penstroke_import(penstroke_freetype freetype "${_deps}/include/freetype2")
penstroke_import(SDL2_ttf::SDL2_ttf SDL2_ttf "${_deps}/include/SDL2")
set_target_properties(SDL2_ttf::SDL2_ttf PROPERTIES INTERFACE_LINK_LIBRARIES penstroke_freetype)
penstroke_import(SDL2_mixer::SDL2_mixer SDL2_mixer "${_deps}/include/SDL2")
penstroke_import(SDL2_image::SDL2_image SDL2_image "${_deps}/include/SDL2")
penstroke_import(box2d::box2d box2d "${_deps}/include")
penstroke_import(GTest::gtest gtest "${_deps}/include")
penstroke_import(GTest::gtest_main gtest_main "${_deps}/include")
penstroke_import(GTest::gmock gmock "${_deps}/include")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_deps}/include")
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)  # no threads in the browser build

# C++ exceptions are on in the game: compile and link both need it.
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)
# The optimised link runs emscripten's JS tools, which find their node modules only here.
set(CMAKE_CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")

# SDL2's audio back end calls these from JS; emscripten only keeps what is listed. The list is
# passed as a file: a '$' on a command line would be eaten by the shell or by make.
file(WRITE "${CMAKE_BINARY_DIR}/web_library_funcs.json" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
set(PENSTROKE_WEB_LIBRARY_FUNCS "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web_library_funcs.json")

# Tests run as wasm under node. Emscripten 3.1.6 sees node's fetch and tries it on the .wasm file.
set(CMAKE_CROSSCOMPILING_EMULATOR "/usr/bin/node;--no-experimental-fetch")

# Tests of what the browser build replaces or cannot do stay on the desktop (tests/web/ has the
# browser's own): the SQLite store; SDL's dummy audio driver, which needs a thread (the
# browser's last resort is silence); and, found by what they include, tests that run a local
# http server (threads and sockets) or start the game as a process.
set(PENSTROKE_DESKTOP_TESTS store_test.cpp audio_sdl_test.cpp)
list(TRANSFORM PENSTROKE_DESKTOP_TESTS PREPEND "${CMAKE_SOURCE_DIR}/tests/")
file(GLOB _tests CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/*_test.cpp")
foreach(_test IN LISTS _tests)
  file(STRINGS "${_test}" _desktop_only REGEX "services_test_server\\.h|PENSTROKE_BINARY")
  if(_desktop_only)
    list(APPEND PENSTROKE_DESKTOP_TESTS "${_test}")
  endif()
endforeach()

add_link_options(-sEXPORTED_FUNCTIONS=_main,_malloc,_free)

# Link options of a test program: node, the real file system (fonts, assets, temporary
# folders), and the exit code of main handed back to CTest.
function(penstroke_web_test target)
  target_link_options(${target} PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/tests/web/storage_pre.js")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/tests/web/storage_pre.js")
endfunction()

# The game's page: index.html, penstroke.js, penstroke.wasm and penstroke.data (the fonts) in
# one folder that any static server can serve.
find_file(PENSTROKE_FONT_REGULAR DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH)
find_file(PENSTROKE_FONT_BOLD DejaVuSans-Bold.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH)
if(NOT PENSTROKE_FONT_REGULAR OR NOT PENSTROKE_FONT_BOLD)
  message(FATAL_ERROR "DejaVu fonts not found (Debian package fonts-dejavu-core)")
endif()
function(penstroke_web_page target)
  set(page "${CMAKE_BINARY_DIR}/page")
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${page}")
  # The fonts sit where the desktop finds them, so the same font lookup works.
  target_link_options(${target} PRIVATE -sENVIRONMENT=web ${PENSTROKE_WEB_LIBRARY_FUNCS}
    -sEXPORTED_RUNTIME_METHODS=UTF8ToString
    "SHELL:--preload-file ${PENSTROKE_FONT_REGULAR}@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
    "SHELL:--preload-file ${PENSTROKE_FONT_BOLD}@/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${PENSTROKE_FONT_REGULAR}" "${PENSTROKE_FONT_BOLD}")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_SOURCE_DIR}/src/app/web/index.html" "${page}/index.html")
endfunction()
