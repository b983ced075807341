#pragma once
// ReportPump: the sending decisions of the report transport, without a thread of its own. It
// sends each service's reports one at a time, oldest first, with one post in flight in all; a
// report leaves the outbox only after a 2xx answer. A failure (no answer, 408, 429, 5xx)
// retries the same report after a back-off, or after the collector's Retry-After when that is
// longer (up to its cap); 401 and 403 stop that service for the session and keep its reports for
// a start with another token; any other 4xx sets the report aside, logged once. Other services
// go on meanwhile. The desktop's ReportSender steps it from its thread with a blocking poster;
// the browser steps it once a frame with a fetch.
//   - constructed: nothing in flight; every service may post at once.
//   - Step(now): takes the answer of the post in flight if it has come, then starts the next
//     post that is due, if any.
//   - Settle(): when quitting: an answer that came is taken; a post cut short is forgotten,
//     and its report waits in the outbox for the next start.
//   - Stopped(): a delivered report could not be removed (or a refused one set aside): sending
//     on would post it again and again, so nothing more is sent this session.
#include <chrono>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "engine/services/Backoff.h"
#include "engine/services/Outbox.h"
#include "engine/services/ReportPoster.h"
#include "engine/services/ServiceEndpoint.h"
#include "engine/services/TransportOptions.h"

namespace lf {

class ReportPump {
 public:
  using Clock = std::chrono::steady_clock;

  // `outbox` and `poster` outlive the pump; `seed` seeds the back-off's jitter.
  ReportPump(Outbox& outbox, ReportPoster& poster, std::vector<ServiceEndpoint> endpoints,
             const TransportOptions& options, uint32_t seed);

  // True when it took an answer or started a post.
  bool Step(Clock::time_point now);
  void Settle(Clock::time_point now);

  bool Posting() const { return inFlight_.has_value(); }
  bool Stopped() const { return stopped_; }
  // When a service in back-off may post again (perhaps already past); Clock::time_point::max()
  // when none is in back-off.
  Clock::time_point NextRetry() const;

 private:
  struct Lane {
    ServiceEndpoint endpoint;
    int failures = 0;  // in a row
    Clock::time_point notBefore{};
    bool refused = false;  // the collector refused the token: nothing more this session
  };
  struct InFlight {
    size_t lane;
    Outbox::Report report;
  };

  bool StartNext(Clock::time_point now);
  void Take(const ReportPoster::Answer& answer, Clock::time_point now);
  void Delivered(Lane& lane, const Outbox::Report& report);
  void SetAside(Lane& lane, const Outbox::Report& report, long status);
  void Unauthorised(Lane& lane, long status);
  void Retry(Lane& lane, const ReportPoster::Answer& answer, Clock::time_point now);
  std::chrono::milliseconds RetryWait(const Lane& lane, const ReportPoster::Answer& answer);
  void Stop(const char* what, const Lane& lane);

  Outbox& outbox_;
  ReportPoster& poster_;
  std::vector<Lane> lanes_;
  TransportOptions options_;
  Backoff backoff_;
  std::mt19937 jitter_;
  std::optional<InFlight> inFlight_;
  size_t nextLane_ = 0;
  bool stopped_ = false;
};

}  // namespace lf
