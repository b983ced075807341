// report_probe: a game stand-in for the transport tests, in a process of its own.
//   report_probe DIR URL COUNT
// queues COUNT analytics reports {"call": "probe", "n": i} in DIR's outbox for URL, prints
// "queued" once they are all in it and then keeps its sender going until it is killed.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "engine/services/ReportTransport.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: report_probe DIR URL COUNT\n");
    return 2;
  }
  lf::ServiceSettings settings;
  settings.endpoints.push_back({"analytics", argv[2], ""});
  settings.options.backoffBase = std::chrono::milliseconds(2);
  settings.options.backoffCap = std::chrono::milliseconds(20);
  lf::ReportTransport transport(argv[1], settings);
  const int count = std::atoi(argv[3]);
  for (int i = 0; i < count; ++i) transport.Report("analytics", {{"call", "probe"}, {"n", i}});
  transport.Flush();
  std::printf("queued\n");
  std::fflush(stdout);
  for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}
