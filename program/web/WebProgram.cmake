# The browser game (make web): index.html, quillimar.js, quillimar.wasm and
# quillimar.data (the packed assets) in QUILLIMAR_WEB_OUT.
set(QUILLIMAR_WEB_OUT "${CMAKE_BINARY_DIR}/site" CACHE PATH "Where the browser game is written")
option(QUILLIMAR_WEB_TEST_HOOKS "Let the page read the save and the scene (the browser test's builds only)" OFF)

set(web_dir ${CMAKE_SOURCE_DIR}/platform/web)
# The program's start-up of the game (Game.cpp); the desktop's command line
# and replay scripts have no place on a page.
set(web_sources ${CMAKE_CURRENT_SOURCE_DIR}/web/WebMain.cpp ${CMAKE_CURRENT_SOURCE_DIR}/Game.cpp
                ${CMAKE_CURRENT_SOURCE_DIR}/Screens.cpp ${CMAKE_CURRENT_SOURCE_DIR}/web/WebHost.cpp)
if(QUILLIMAR_WEB_TEST_HOOKS)
  list(APPEND web_sources ${CMAKE_CURRENT_SOURCE_DIR}/web/TestHooks.cpp ${CMAKE_CURRENT_SOURCE_DIR}/Dumps.cpp)
endif()
add_executable(quillimar ${web_sources})
target_include_directories(quillimar PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(quillimar PRIVATE quillimar_game quillimar_web PkgConfig::SDL2)
set_target_properties(quillimar PROPERTIES SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY "${QUILLIMAR_WEB_OUT}")
target_link_options(quillimar PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sENVIRONMENT=web
  # (Debian's emcc cannot run its HTML minifier)
  -sMINIFY_HTML=0
  -lidbfs.js
  "SHELL:--preload-file ${QUILLIMAR_ASSETS_DIR}@/assets"
  "SHELL:--shell-file ${web_dir}/shell.html"
  "SHELL:--pre-js ${web_dir}/pre.js"
  "SHELL:--js-library ${web_dir}/quillimar.js")
if(QUILLIMAR_WEB_TEST_HOOKS)
  target_link_options(quillimar PRIVATE "SHELL:--pre-js ${web_dir}/test-hooks.js")
endif()
file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS ${QUILLIMAR_ASSETS_DIR}/*)
set_property(TARGET quillimar APPEND PROPERTY LINK_DEPENDS
  ${web_dir}/shell.html ${web_dir}/pre.js ${web_dir}/quillimar.js ${web_dir}/test-hooks.js ${web_assets})
# The page is the folder's index.
add_custom_command(TARGET quillimar POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E rename "${QUILLIMAR_WEB_OUT}/quillimar.html" "${QUILLIMAR_WEB_OUT}/index.html")
