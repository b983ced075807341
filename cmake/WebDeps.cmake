# The browser build's libraries (cmake --preset web): those scripts/web-deps built into its cache,
# as the same targets the desktop build gets from find_package, so that the modules' own lists
# stay as they are. Bullet and SDL2_mixer come through pkg-config, from the cache's .pc files only.

if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(web_deps_default "$ENV{XDG_CACHE_HOME}/lanefire/web-deps")
else()
  set(web_deps_default "$ENV{HOME}/.cache/lanefire/web-deps")
endif()
set(LANEFIRE_WEB_DEPS "${web_deps_default}" CACHE PATH "The cache scripts/web-deps builds into")

if(NOT EXISTS "${LANEFIRE_WEB_DEPS}/folders.cmake")
  message(FATAL_ERROR "No WebAssembly libraries in ${LANEFIRE_WEB_DEPS}: run scripts/web-deps first")
endif()
include("${LANEFIRE_WEB_DEPS}/folders.cmake")

# emscripten's toolchain looks for libraries under its roots only.
list(APPEND CMAKE_FIND_ROOT_PATH "${LANEFIRE_WEB_DEPS}")
set(ENV{PKG_CONFIG_LIBDIR}
    "${LANEFIRE_WEB_SDL2}/lib/pkgconfig:${LANEFIRE_WEB_BULLET}/lib/pkgconfig:${LANEFIRE_WEB_SDL2_MIXER}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

set(SDL2_DIR "${LANEFIRE_WEB_SDL2}/lib/cmake/SDL2")
find_package(SDL2 REQUIRED)

add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES
  IMPORTED_LOCATION "${LANEFIRE_WEB_SQLITE}/lib/libsqlite3.a"
  INTERFACE_INCLUDE_DIRECTORIES "${LANEFIRE_WEB_SQLITE}/include")

# GLM and nlohmann-json are headers only, from the folder that holds nothing else.
foreach(target glm::glm nlohmann_json::nlohmann_json)
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${LANEFIRE_WEB_HEADERS}")
endforeach()

# The render and UI modules look these up with find_library; preset, the lookup is skipped.
set(imgui_library "${LANEFIRE_WEB_IMGUI}/lib/libimgui.a")
set(stb_library "${LANEFIRE_WEB_IMGUI}/lib/libstb.a")
set(LANEFIRE_IMGUI_LIBRARY "${imgui_library}" CACHE FILEPATH "Dear ImGui for WebAssembly")
set(LANEFIRE_UI_IMGUI_LIBRARY "${imgui_library}" CACHE FILEPATH "Dear ImGui for WebAssembly")
set(LANEFIRE_STB_LIBRARY "${stb_library}" CACHE FILEPATH "stb's font code for WebAssembly")
set(LANEFIRE_UI_STB_LIBRARY "${stb_library}" CACHE FILEPATH "stb's font code for WebAssembly")
