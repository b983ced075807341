#include "engine/services/ReportPump.h"

#include <algorithm>
#include <utility>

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

void ReportPump::Hurry() {
  for (Lane& lane : lanes_) lane.hurried = true;
}

ReportPump::Clock::time_point ReportPump::NextDue() const {
  Clock::time_point earliest = Clock::time_point::max();
  for (const Lane& lane : lanes_) {
    if (lane.refused) continue;
    if (lane.failures > 0) earliest = std::min(earliest, lane.notBefore);
    if (lane.waitingSince) earliest = std::min(earliest, *lane.waitingSince + options_.flushInterval);
  }
  return earliest;
}

size_t ReportPump::BatchSize() const { return static_cast<size_t>(std::max<int64_t>(options_.batchSize, 1)); }

bool ReportPump::StartNext(Clock::time_point now) {
  for (size_t i = 0; i < lanes_.size(); ++i) {
    const size_t index = (nextLane_ + i) % lanes_.size();
    Lane& lane = lanes_[index];
    if (lane.refused || now < lane.notBefore) continue;
    std::vector<Outbox::Report> reports = outbox_.NextBatch(lane.endpoint.service, lane.alone > 0 ? 1 : BatchSize());
    if (reports.empty()) {
      // The reports that failed are gone (dropped by the cap): nothing to retry.
      lane.failures = 0;
      lane.alone = 0;
      lane.hurried = false;
      lane.waitingSince.reset();
      lane.looked = true;
      continue;
    }
    if (!Due(lane, reports.size(), now)) continue;
    nextLane_ = (index + 1) % lanes_.size();
    lane.waitingSince.reset();
    inFlight_ = InFlight{index, std::move(reports)};
    poster_.Start(lane.endpoint, Body(inFlight_->reports), options_.requestTimeout);
    return true;
  }
  return false;
}

void ReportPump::NoteLeftovers(Clock::time_point now) {
  for (Lane& lane : lanes_) {
    if (std::exchange(lane.looked, true)) continue;
    if (!outbox_.NextBatch(lane.endpoint.service, 1).empty()) lane.waitingSince = now - options_.flushInterval;
  }
}

bool ReportPump::Due(Lane& lane, size_t count, Clock::time_point now) {
  const bool looked = std::exchange(lane.looked, true);
  if (count >= BatchSize() || lane.alone > 0 || lane.failures > 0 || lane.hurried) return true;
  // The age of the oldest is counted from when it was first seen, a moment after it was made;
  // reports found at the first look were left by an earlier session, and are due at once.
  if (!lane.waitingSince) lane.waitingSince = looked ? now : now - options_.flushInterval;
  return now - *lane.waitingSince >= options_.flushInterval;
}

std::string ReportPump::Body(const std::vector<Outbox::Report>& reports) const {
  if (BatchSize() == 1) return reports.front().body;
  std::string body = "[";
  for (size_t i = 0; i < reports.size(); ++i) {
    if (i > 0) body += ", ";
    body += reports[i].body;
  }
  return body + "]";
}

void ReportPump::Take(const ReportPoster::Answer& answer, Clock::time_point now) {
  const InFlight sent = std::move(*inFlight_);
  inFlight_.reset();
  Lane& lane = lanes_[sent.lane];
  if (answer.answered && IsSuccess(answer.status)) {
    Delivered(lane, sent.reports);
  } else if (answer.answered && IsUnauthorised(answer.status)) {
    Unauthorised(lane, answer.status);
  } else if (answer.answered && IsFinalRefusal(answer.status)) {
    Refused(lane, sent.reports, answer.status);
  } else {
    Retry(lane, answer, now);
  }
}

void ReportPump::Delivered(Lane& lane, const std::vector<Outbox::Report>& reports) {
  std::vector<int64_t> seqs;
  for (const Outbox::Report& report : reports) seqs.push_back(report.seq);
  if (!outbox_.Remove(seqs)) {
    Stop("removed from the outbox once it was delivered", lane);
    return;
  }
  if (lane.failures > 0)
    Log::Info("ReportPump: the %s collector takes reports again", lane.endpoint.service.c_str());
  lane.failures = 0;
  if (lane.alone > 0) --lane.alone;
}

void ReportPump::Refused(Lane& lane, const std::vector<Outbox::Report>& reports, long status) {
  lane.failures = 0;
  if (reports.size() == 1) {
    SetAside(lane, reports.front(), status);
    if (lane.alone > 0) --lane.alone;
    return;
  }
  // One bad report must not take its neighbours with it: each is tried once alone.
  lane.alone = reports.size();
  Log::Info("ReportPump: the %s collector refused a batch of %zu reports with status %ld; they are sent one by one",
            lane.endpoint.service.c_str(), reports.size(), status);
}

void ReportPump::SetAside(Lane& lane, const Outbox::Report& report, long status) {
  if (!outbox_.SetAside(report.seq)) {
    Stop("set aside once its collector refused it", lane);
    return;
  }
  Log::Warning("ReportPump: the %s collector refused report %s with status %ld; it is kept aside, not sent again",
               lane.endpoint.service.c_str(), report.id.c_str(), status);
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
