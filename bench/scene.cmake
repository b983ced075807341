# The scene's frame with many components: updaters, idle props, a HUD, and objects spawned and
# destroyed every frame; also the cost of one spawn and destroy and the allocations of a copy;
# and the shipped scene's reload, spawns and steady frames.
add_executable(bench_scene ${CMAKE_CURRENT_LIST_DIR}/SceneBench.cpp ${PROJECT_SOURCE_DIR}/tests/support/AllocationCounter.cpp)
target_link_libraries(bench_scene PRIVATE lanefire_session lanefire_game lanefire_engine lanefire_test_support
  benchmark::benchmark benchmark::benchmark_main)
target_include_directories(bench_scene PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
target_compile_definitions(bench_scene PRIVATE LANEFIRE_SOURCE_DIR_DEFAULT="${PROJECT_SOURCE_DIR}")
lanefire_warnings(bench_scene)
