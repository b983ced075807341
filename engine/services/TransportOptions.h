#pragma once
// TransportOptions: how hard the services' transport tries. The defaults suit a phone; tests
// shrink the times to milliseconds.
#include <chrono>
#include <cstdint>

namespace lf {

struct TransportOptions {
  // The first retry waits about backoffBase; each failure in a row doubles it up to backoffCap.
  std::chrono::milliseconds backoffBase{1000};
  std::chrono::milliseconds backoffCap{5 * 60 * 1000};
  // A collector's Retry-After is honoured up to this long.
  std::chrono::milliseconds retryAfterCap{60 * 60 * 1000};
  std::chrono::milliseconds requestTimeout{10 * 1000};
  // How long quitting lets the sender go on before the rest waits for the next start.
  std::chrono::milliseconds quitGrace{2000};
  // Reports kept per service, set-aside ones included; past it the oldest go, down to 99 % of it.
  int64_t maxReports = 10000;
};

}  // namespace lf
