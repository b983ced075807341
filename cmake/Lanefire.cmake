# Shared helpers: every engine module, game folder and test suite is declared through these,
# so adding a folder never means editing a list elsewhere.

function(lanefire_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(LANEFIRE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Shared by the two below: a static library <prefix>_<name> from the calling folder's *.cpp
# (an interface library while the folder has headers only), listed in the global <list>.
function(lanefire_module prefix list name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(target ${prefix}_${name})
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    lanefire_warnings(${target})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
  set_property(GLOBAL APPEND PROPERTY ${list} ${target})
endfunction()

# lanefire_engine_module(<name> [DEPS ...]): lanefire_engine_<name> from engine/<name>/*.cpp;
# headers are included as "engine/<name>/X.h".
function(lanefire_engine_module name)
  lanefire_module(lanefire_engine LANEFIRE_ENGINE_MODULES ${name} ${ARGN})
endfunction()

# lanefire_game_module(<name> [DEPS ...]): lanefire_game_<name> from game/<name>/*.cpp.
function(lanefire_game_module name)
  lanefire_module(lanefire_game LANEFIRE_GAME_MODULES ${name} ${ARGN})
endfunction()

# lanefire_app_module(<name> [DEPS ...]): lanefire_<name> from the calling app/ folder's *.cpp;
# headers are included as "app/<folder>/X.h".
function(lanefire_app_module name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(lanefire_${name} STATIC ${sources})
  target_include_directories(lanefire_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(lanefire_${name} PUBLIC ${ARG_DEPS})
  lanefire_warnings(lanefire_${name})
endfunction()

# lanefire_test(<name> LIBS ... [ENVIRONMENT VAR=value]): one GoogleTest executable
# test_<name> from the *.cpp of the calling folder, registered with CTest.
function(lanefire_test name)
  cmake_parse_arguments(ARG "" "" "LIBS;SOURCES;ENVIRONMENT" ${ARGN})
  if(ARG_SOURCES)
    set(sources ${ARG_SOURCES})
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT sources)
    message(STATUS "test_${name}: no sources yet, skipped")
    return()
  endif()
  set(target test_${name})
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} lanefire_test_main GTest::gtest GTest::gmock)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  lanefire_warnings(${target})
  set(properties ENVIRONMENT "LANEFIRE_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  if(ARG_ENVIRONMENT)
    # One more variable (the discovery script cannot carry a list in one property).
    string(FIND "${ARG_ENVIRONMENT}" "=" eq)
    string(SUBSTRING "${ARG_ENVIRONMENT}" 0 ${eq} variable)
    math(EXPR valueStart "${eq} + 1")
    string(SUBSTRING "${ARG_ENVIRONMENT}" ${valueStart} -1 value)
    if(variable MATCHES "SAN_OPTIONS$")
      # Sanitizer options add to those of the run (the asan test preset sets its own).
      set(modification "${variable}=string_append::${value}")
    else()
      set(modification "${variable}=set:${value}")
    endif()
    list(APPEND properties ENVIRONMENT_MODIFICATION "${modification}")
  endif()
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()

# Adds every immediate subfolder of the calling folder that has a CMakeLists.txt, recursively
# through their own calls, so each team owns its folder's list.
function(lanefire_add_subfolders)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  list(SORT children)
  foreach(child ${children})
    get_filename_component(dir ${child} DIRECTORY)
    add_subdirectory(${dir})
  endforeach()
endfunction()
