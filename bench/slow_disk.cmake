# The game thread on a slow disk: the bot plays the shipped game with the store in a file, the
# services' endpoints set and every sync 20 ms longer; frame times, the cost of a save and of a
# report call, and the file locks and syncs the game thread takes.
if(TARGET lanefire_test_collector)
  add_executable(bench_slow_disk ${CMAKE_CURRENT_LIST_DIR}/SlowDiskBench.cpp)
  target_link_libraries(bench_slow_disk PRIVATE lanefire_session lanefire_game lanefire_engine lanefire_test_support
    lanefire_test_collector benchmark::benchmark benchmark::benchmark_main)
  target_include_directories(bench_slow_disk PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(bench_slow_disk PRIVATE LANEFIRE_SOURCE_DIR_DEFAULT="${PROJECT_SOURCE_DIR}")
  lanefire_warnings(bench_slow_disk)
endif()
