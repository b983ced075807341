# Broadcast cost of the event bus against Boost.Signals2, a vector of std::function and a plain
# loop over function pointers.
find_package(Boost REQUIRED)
add_executable(bench_bus ${CMAKE_CURRENT_LIST_DIR}/BusBench.cpp)
target_link_libraries(bench_bus PRIVATE lanefire_game_core Boost::headers benchmark::benchmark benchmark::benchmark_main)
target_include_directories(bench_bus PRIVATE ${PROJECT_SOURCE_DIR})
lanefire_warnings(bench_bus)
