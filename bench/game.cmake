# The shipped game as a whole, headless (ShippedGame.h): the busiest frame, a boss fight with a
# booster running and debris falling, with the heap allocations of its frames; and the memory
# of a long run played by the bot of --autoplay (bench/memory-run).
foreach(program game long_run)
  if(program STREQUAL game)
    set(source GameFrameBench.cpp)
  else()
    set(source LongRunBench.cpp)
  endif()
  add_executable(bench_${program} ${CMAKE_CURRENT_LIST_DIR}/${source} ${PROJECT_SOURCE_DIR}/tests/support/AllocationCounter.cpp)
  target_link_libraries(bench_${program} PRIVATE lanefire_session lanefire_game lanefire_engine lanefire_test_support
    benchmark::benchmark benchmark::benchmark_main)
  target_include_directories(bench_${program} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(bench_${program} PRIVATE LANEFIRE_SOURCE_DIR_DEFAULT="${PROJECT_SOURCE_DIR}")
  lanefire_warnings(bench_${program})
endforeach()
