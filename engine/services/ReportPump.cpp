#include "engine/services/ReportPump.h"

#include <algorithm>

#include "engine/log/Log.h"

namespace lf {
namespace {

bool IsSuccess(long status) { return status >= 200 && status < 300; }

// The endpoint does not take this client's token: every report would meet the same answer.
bool IsUnauthorised(long status) { return status == 401 || status == 403; }

// A refusal that sending again cannot change: a malformed report, a gone endpoint.
bool IsFinalRefusal(long status) { return status >= 400 && status < 500 && status != 408 && status != 429; }

}  // namespace

ReportPump::ReportPump(Outbox& outbox, ReportPoster& poster, std::vector<ServiceEndpoint> endpoints,
                       const TransportOptions& options, uint32_t seed)
    : outbox_(outbox),
      poster_(poster),
      options_(options),
      backoff_(options.backoffBase, std::max(options.backoffCap, options.backoffBase)),
      jitter_(seed) {
  for (ServiceEndpoint& endpoint : endpoints) lanes_.push_back({std::move(endpoint)});
}

bool ReportPump::Step(Clock::time_point now) {
  if (stopped_) return false;
  bool acted = false;
  if (inFlight_) {
    std::optional<ReportPoster::Answer> answer = poster_.Poll();
    if (!answer) return false;
    Take(*answer, now);
    acted = true;
  }
  return (!stopped_ && StartNext(now)) || acted;
}

void ReportPump::Settle(Clock::time_point now) {
  if (!inFlight_) return;
  std::optional<ReportPoster::Answer> answer = poster_.Poll();
  if (answer && answer->answered) {
    Take(*answer, now);
  } else {
    inFlight_.reset();
  }
}

ReportPump::Clock::time_point ReportPump::NextRetry() const {
  Clock::time_point earliest = Clock::time_point::max();
  for (const Lane& lane : lanes_)
    if (!lane.refused && lane.failures > 0) earliest = std::min(earliest, lane.notBefore);
  return earliest;
}

bool ReportPump::StartNext(Clock::time_point now) {
  for (size_t i = 0; i < lanes_.size(); ++i) {
    const size_t index = (nextLane_ + i) % lanes_.size();
    Lane& lane = lanes_[index];
    if (lane.refused || now < lane.notBefore) continue;
    std::optional<Outbox::Report> report = outbox_.Next(lane.endpoint.service);
    if (!report) {
      lane.failures = 0;  // the report that failed is gone (dropped by the cap): nothing to retry
      continue;
    }
    nextLane_ = (index + 1) % lanes_.size();
    inFlight_ = InFlight{index, std::move(*report)};
    poster_.Start(lane.endpoint, inFlight_->report.body, options_.requestTimeout);
    return true;
  }
  return false;
}

void ReportPump::Take(const ReportPoster::Answer& answer, Clock::time_point now) {
  const InFlight sent = std::move(*inFlight_);
  inFlight_.reset();
  Lane& lane = lanes_[sent.lane];
  if (answer.answered && IsSuccess(answer.status)) {
    Delivered(lane, sent.report);
  } else if (answer.answered && IsUnauthorised(answer.status)) {
    Unauthorised(lane, answer.status);
  } else if (answer.answered && IsFinalRefusal(answer.status)) {
    SetAside(lane, sent.report, answer.status);
  } else {
    Retry(lane, answer, now);
  }
}

void ReportPump::Delivered(Lane& lane, const Outbox::Report& report) {
  if (!outbox_.Remove(report.seq)) {
    Stop("removed from the outbox once it was delivered", lane);
    return;
  }
  if (lane.failures > 0)
    Log::Info("ReportPump: the %s collector takes reports again", lane.endpoint.service.c_str());
  lane.failures = 0;
}

void ReportPump::SetAside(Lane& lane, const Outbox::Report& report, long status) {
  if (!outbox_.SetAside(report.seq)) {
    Stop("set aside once its collector refused it", lane);
    return;
  }
  Log::Warning("ReportPump: the %s collector refused report %s with status %ld; it is kept aside, not sent again",
               lane.endpoint.service.c_str(), report.id.c_str(), status);
  lane.failures = 0;
}

void ReportPump::Unauthorised(Lane& lane, long status) {
  lane.refused = true;
  Log::Warning("ReportPump: the %s collector refused the token (status %ld); this service sends nothing more this "
               "session, and its reports are kept for a start with another token",
               lane.endpoint.service.c_str(), status);
}

void ReportPump::Retry(Lane& lane, const ReportPoster::Answer& answer, Clock::time_point now) {
  ++lane.failures;
  lane.notBefore = now + RetryWait(lane, answer);
  // One line per outage, not per attempt: a phone offline for a day would log thousands.
  if (lane.failures > 1) return;
  if (answer.answered) {
    Log::Info("ReportPump: the %s collector answered %ld; retrying with back-off", lane.endpoint.service.c_str(),
              answer.status);
  } else {
    Log::Info("ReportPump: the %s collector cannot be reached (%s); retrying with back-off",
              lane.endpoint.service.c_str(), answer.error.c_str());
  }
}

// The back-off, or the collector's Retry-After when that is longer: an answer can ask for a
// longer pause, never for a faster client. The Retry-After is compared in seconds before it
// becomes milliseconds, so no value of it can overflow.
std::chrono::milliseconds ReportPump::RetryWait(const Lane& lane, const ReportPoster::Answer& answer) {
  std::chrono::milliseconds wait =
      backoff_.Delay(lane.failures, std::uniform_real_distribution<double>(0.0, 1.0)(jitter_));
  if (!answer.retryAfter || answer.retryAfter->count() <= 0) return wait;
  const std::chrono::milliseconds cap = options_.retryAfterCap;
  const std::chrono::milliseconds asked =
      *answer.retryAfter >= std::chrono::duration_cast<std::chrono::seconds>(cap) + std::chrono::seconds(1)
          ? cap
          : std::min<std::chrono::milliseconds>(*answer.retryAfter, cap);
  return std::max(wait, asked);
}

void ReportPump::Stop(const char* what, const Lane& lane) {
  stopped_ = true;
  Log::Warning("ReportPump: a %s report could not be %s; nothing more is sent this session, so that it is not sent "
               "again and again",
               lane.endpoint.service.c_str(), what);
}

}  // namespace lf
