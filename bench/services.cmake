# What a report costs the game thread: one outbox row handed to the background writer, while
# the collector hangs on the sender's post; and the same with the outbox at its cap.
if(TARGET lanefire_test_collector)
  add_executable(bench_services ${CMAKE_CURRENT_LIST_DIR}/ServicesBench.cpp)
  target_link_libraries(bench_services PRIVATE lanefire_engine_services lanefire_test_collector
    benchmark::benchmark benchmark::benchmark_main)
  target_include_directories(bench_services PRIVATE ${PROJECT_SOURCE_DIR})
  lanefire_warnings(bench_services)
endif()
