# The browser build's third-party libraries, built with emcc by
# tools/web/build-libs.sh into QUILLIMAR_WEB_LIBS, under the same target
# names the desktop build gets from pkg-config and find_package.
set(QUILLIMAR_WEB_LIBS "" CACHE PATH "Folder of the web libraries (tools/web/build-libs.sh prints it)")
if(NOT EXISTS "${QUILLIMAR_WEB_LIBS}/complete")
  message(FATAL_ERROR "QUILLIMAR_WEB_LIBS='${QUILLIMAR_WEB_LIBS}' holds no built web libraries; "
                      "build with `make web`, which runs tools/web/build-libs.sh")
endif()
set(web_lib "${QUILLIMAR_WEB_LIBS}/lib")

# Not a system include folder: emcc puts its own, older SDL headers on the
# system path ahead of any -isystem, and ours must win.
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
set_target_properties(PkgConfig::SDL2 PROPERTIES SYSTEM OFF)
target_include_directories(PkgConfig::SDL2 INTERFACE "${QUILLIMAR_WEB_LIBS}/include/SDL2")
target_link_libraries(PkgConfig::SDL2 INTERFACE
  "${web_lib}/libSDL2_ttf.a" "${web_lib}/libfreetype.a" "${web_lib}/libSDL2_image.a"
  "${web_lib}/libSDL2_mixer.a" "${web_lib}/libSDL2.a")

add_library(PkgConfig::SQLITE3 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SQLITE3 SYSTEM INTERFACE "${QUILLIMAR_WEB_LIBS}/include")
target_link_libraries(PkgConfig::SQLITE3 INTERFACE "${web_lib}/libsqlite3.a")

add_library(pugixml::pugixml INTERFACE IMPORTED)
target_include_directories(pugixml::pugixml SYSTEM INTERFACE "${QUILLIMAR_WEB_LIBS}/include")
target_link_libraries(pugixml::pugixml INTERFACE "${web_lib}/libpugixml.a")

add_library(PkgConfig::LIBDEFLATE INTERFACE IMPORTED)
target_include_directories(PkgConfig::LIBDEFLATE SYSTEM INTERFACE "${QUILLIMAR_WEB_LIBS}/include")
target_link_libraries(PkgConfig::LIBDEFLATE INTERFACE "${web_lib}/libdeflate.a")

set(RAPIDJSON_INCLUDE_DIRS "${QUILLIMAR_WEB_LIBS}/include")

# No libinih source in the archive: the settings reader's one call is served
# by our own line reader, held to libinih's answers by the desktop tests.
add_library(quillimar_web_inih STATIC ${CMAKE_SOURCE_DIR}/platform/web/inih/ini.cpp
                                      ${CMAKE_SOURCE_DIR}/platform/web/IniLine.cpp)
target_include_directories(quillimar_web_inih PUBLIC ${CMAKE_SOURCE_DIR}/platform/web/inih
                                              PRIVATE ${CMAKE_SOURCE_DIR})
add_library(PkgConfig::INIH ALIAS quillimar_web_inih)

# No HTTP library: the browser's fetch serves instead.
add_library(PkgConfig::CURL INTERFACE IMPORTED)

# One thread: a threaded module needs a cross-origin isolated page.
add_library(Threads::Threads INTERFACE IMPORTED)
