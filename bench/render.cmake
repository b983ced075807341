# Frame cost of the renderer (offscreen, Mesa's software rasteriser) for a chunk-like scene of
# repeated props, and the cost of stepping particle effects headless.
add_executable(bench_render ${CMAKE_CURRENT_LIST_DIR}/RenderBench.cpp)
target_link_libraries(bench_render PRIVATE lanefire_engine_render benchmark::benchmark benchmark::benchmark_main)
target_include_directories(bench_render PRIVATE ${PROJECT_SOURCE_DIR})
lanefire_warnings(bench_render)
