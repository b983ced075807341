#pragma once
// TransportOptions: how hard the services' transport tries. The defaults suit a phone; tests
// shrink the times to milliseconds. Settings from outside are clamped to the ranges below
// before any arithmetic, so no value can overflow a clock or keep a quitting game alive.
#include <chrono>
#include <cstdint>

namespace lf {

struct TransportOptions {
  using Milliseconds = std::chrono::milliseconds;
  struct Range {
    Milliseconds least;
    Milliseconds most;
  };
  static constexpr Range kBackoffBaseRange{Milliseconds(1), std::chrono::hours(1)};
  static constexpr Range kBackoffCapRange{Milliseconds(1), std::chrono::hours(24)};
  static constexpr Range kRetryAfterCapRange{Milliseconds(0), std::chrono::hours(24)};
  static constexpr Range kRequestTimeoutRange{Milliseconds(1), std::chrono::minutes(10)};
  static constexpr Range kQuitGraceRange{Milliseconds(0), std::chrono::seconds(5)};

  // The first retry waits about backoffBase; each failure in a row doubles it up to backoffCap.
  Milliseconds backoffBase{1000};
  Milliseconds backoffCap{5 * 60 * 1000};
  // A collector's Retry-After is honoured up to this long, and never shortens the back-off.
  Milliseconds retryAfterCap{60 * 60 * 1000};
  Milliseconds requestTimeout{10 * 1000};
  // How long quitting lets the sender go on before the rest waits for the next start.
  Milliseconds quitGrace{2000};
  // Reports kept per service, set-aside ones included; past it the oldest go, down to 99 % of it.
  int64_t maxReports = 10000;
  // After the outbox could not be opened (a full disk, a folder not yet writable), a report
  // call tries again once this long has passed since the last try.
  Milliseconds outboxRetry{30 * 1000};
};

}  // namespace lf
