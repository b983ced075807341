# Timed routines: resuming 1000 waiting routines per frame, and starting one, against plain new.
add_executable(bench_routine ${CMAKE_CURRENT_LIST_DIR}/RoutineBench.cpp)
target_link_libraries(bench_routine PRIVATE lanefire_engine_scene benchmark::benchmark benchmark::benchmark_main)
target_include_directories(bench_routine PRIVATE ${PROJECT_SOURCE_DIR})
lanefire_warnings(bench_routine)
