# One physics step of a dense moment: 600 solid colliders on 40 scrolling chunks, 30 trigger
# volumes, the character controller and 200 bullet rays; also the cost of one ray.
add_executable(bench_physics ${CMAKE_CURRENT_LIST_DIR}/PhysicsBench.cpp)
target_link_libraries(bench_physics PRIVATE lanefire_engine_physics benchmark::benchmark benchmark::benchmark_main)
target_include_directories(bench_physics PRIVATE ${PROJECT_SOURCE_DIR})
lanefire_warnings(bench_physics)
