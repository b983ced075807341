#pragma once
// ReportPump: the sending decisions of the report transport, without a thread of its own. It
// sends each service's reports in batches, oldest first, with one post in flight in all: a
// full batch (TransportOptions::batchSize) at once, a part of one once its oldest report has
// waited the flush interval, or at once after Hurry(). A batch is posted as a JSON array of its
// reports' objects (a batch size of 1 posts the object alone); its reports leave the outbox
// only after a 2xx answer. A failure (no answer, 408, 429, 5xx) retries the same reports after
// a back-off, or after the collector's Retry-After when that is longer (up to its cap); 401
// and 403 stop that service for the session and keep its reports for a start with another
// token; any other 4xx sets a lone report aside, logged once, and splits a batch: its reports
// are then posted one by one, once each, so that only a bad one is set aside. Other services
// go on meanwhile. The desktop's ReportSender steps it from its thread with a blocking poster;
// the browser steps it once a frame with a fetch.
//   - constructed: nothing in flight; reports left from an earlier session are due at once.
//   - Step(now): takes the answer of the post in flight if it has come, then starts the next
//     post that is due, if any.
//   - Hurry(): every service's waiting reports are due, until it has none left (a pause, a
//     hidden window, quitting).
//   - Settle(): when quitting: an answer that came is taken; a post cut short is forgotten,
//     and its reports wait in the outbox for the next start.
//   - Stopped(): delivered reports could not be removed (or a refused one set aside): sending
//     on would post them again and again, so nothing more is sent this session.
#include <chrono>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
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
  // Takes the first look at the outbox, before this session adds anything: what waits there
  // was left by an earlier session and is due at once; what comes later ages from when it is
  // first seen. Without it, the first Step takes that look, whenever it comes.
  void NoteLeftovers(Clock::time_point now);
  void Hurry();
  void Settle(Clock::time_point now);

  bool Posting() const { return inFlight_.has_value(); }
  bool Stopped() const { return stopped_; }
  // When a service in back-off may post again or a part batch falls due (perhaps already
  // past); Clock::time_point::max() when nothing waits for a time.
  Clock::time_point NextDue() const;

 private:
  struct Lane {
    ServiceEndpoint endpoint;
    int failures = 0;  // in a row
    Clock::time_point notBefore{};
    bool refused = false;  // the collector refused the token: nothing more this session
    bool looked = false;   // its reports were looked for this session
    bool hurried = false;  // everything waiting is due
    // Since when the oldest unsent report of a part batch is known to wait.
    std::optional<Clock::time_point> waitingSince{};
    size_t alone = 0;  // reports of a refused batch still to be posted one by one
  };
  struct InFlight {
    size_t lane;
    std::vector<Outbox::Report> reports;
  };

  bool StartNext(Clock::time_point now);
  size_t BatchSize() const;
  bool Due(Lane& lane, size_t count, Clock::time_point now);
  std::string Body(const std::vector<Outbox::Report>& reports) const;
  void Take(const ReportPoster::Answer& answer, Clock::time_point now);
  void Delivered(Lane& lane, const std::vector<Outbox::Report>& reports);
  void Refused(Lane& lane, const std::vector<Outbox::Report>& reports, long status);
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
