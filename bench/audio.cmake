# Sound at start: rendering every shipped sound recipe, and every shipped tune's loop.
add_executable(bench_audio ${CMAKE_CURRENT_LIST_DIR}/AudioBench.cpp)
target_link_libraries(bench_audio PRIVATE lanefire_game lanefire_engine benchmark::benchmark benchmark::benchmark_main)
target_include_directories(bench_audio PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_definitions(bench_audio PRIVATE LANEFIRE_SHIPPED_CONTENT="${PROJECT_SOURCE_DIR}/content")
lanefire_warnings(bench_audio)
