/*
 * One background thread takes reports from the outbox and posts them, with a lane per endpoint
 * holding that service's failure count and earliest next try. Run makes passes over the lanes, one
 * report per lane, so a long queue does not hold up the others; SendNext picks the report, Deliver
 * acts on the answer and WaitForWork sleeps between passes. The mutex guards the flags and the
 * deadline shared with Wake and Finish; the lanes belong to the thread once it runs.
 */
#include "engine/services/ReportSender.h"

#include <pthread.h>

#include <algorithm>
#include <csignal>

#include "engine/log/Log.h"

namespace lf {
namespace {

bool IsSuccess(long status) { return status >= 200 && status < 300; }

// A refusal that sending again cannot change: a malformed report, a bad token, a gone endpoint.
bool IsFinalRefusal(long status) { return status >= 400 && status < 500 && status != 408 && status != 429; }

}  // namespace

// The cap is raised to the base when it is smaller, as Backoff requires.
ReportSender::ReportSender(std::filesystem::path outboxFile, std::vector<ServiceEndpoint> endpoints,
                           TransportOptions options)
    : outboxFile_(std::move(outboxFile)),
      options_(options),
      backoff_(options.backoffBase, std::max(options.backoffCap, options.backoffBase)),
      jitter_(std::random_device{}()) {
  for (ServiceEndpoint& endpoint : endpoints) lanes_.push_back({std::move(endpoint)});
  // Started last, because Run reads the lanes and the other members without waiting for the
  // constructor.
  thread_ = std::thread([this] { Run(); });
}

ReportSender::~ReportSender() { Finish(); }

void ReportSender::Wake() {
  std::lock_guard lock(mutex_);
  woken_ = true;
  changed_.notify_all();
}

void ReportSender::Finish() {
  // The thread is joined once, so the destructor may follow an explicit Finish().
  if (!thread_.joinable()) return;
  std::unique_lock lock(mutex_);
  finishing_ = true;
  deadline_ = Clock::now() + options_.quitGrace;
  changed_.notify_all();
  // The thread may use the whole grace period; after that, Stop() cuts off a post in flight.
  if (!changed_.wait_until(lock, deadline_, [this] { return done_; })) poster_.Stop();
  // Run needs the mutex to leave, so joining while holding it would deadlock.
  lock.unlock();
  thread_.join();
}

// False between Finish() and the deadline, so sending goes on through the grace period.
bool ReportSender::Stopping() {
  std::lock_guard lock(mutex_);
  return finishing_ && Clock::now() >= deadline_;
}

void ReportSender::Run() {
  // A write to a socket the collector closed must fail the post, not end the game.
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe, nullptr);

  // Opened on this thread, the only one that uses this connection.
  Outbox outbox(outboxFile_, Outbox::Role::Sender);
  bool more = outbox.IsOpen();
  while (more) {
    {
      std::lock_guard lock(mutex_);
      // Cleared before the outbox is read: a Wake() during the pass sets it again, so a report
      // added after its lane was checked is not slept through.
      woken_ = false;
    }
    bool posted = false;
    bool backingOff = false;
    Clock::time_point wakeAt = Clock::time_point::max();
    for (Lane& lane : lanes_) {
      if (Stopping()) break;
      // SendNext stands left of ||, so a lane gets its turn even when an earlier one has posted.
      posted = SendNext(outbox, lane, wakeAt) || posted;
      backingOff = backingOff || lane.notBefore > Clock::now();
    }
    if (!posted) outbox.Checkpoint();
    more = !Stopping() && WaitForWork(posted, backingOff, wakeAt);
  }
  std::lock_guard lock(mutex_);
  done_ = true;
  changed_.notify_all();
}

// True means a post was tried, whether or not it succeeded. wakeAt ends up as the earliest retry
// among the lanes visited.
bool ReportSender::SendNext(Outbox& outbox, Lane& lane, Clock::time_point& wakeAt) {
  if (Clock::now() < lane.notBefore) {
    wakeAt = std::min(wakeAt, lane.notBefore);
    return false;
  }
  std::optional<Outbox::Report> report = outbox.Next(lane.endpoint.service);
  if (!report) return false;
  Deliver(outbox, lane, *report);
  if (lane.notBefore > Clock::now()) wakeAt = std::min(wakeAt, lane.notBefore);
  return true;
}

void ReportSender::Deliver(Outbox& outbox, Lane& lane, const Outbox::Report& report) {
  const HttpPoster::Answer answer =
      poster_.Post(lane.endpoint.url, lane.endpoint.token, report.body, options_.requestTimeout);
  // The lane and the report stay as they are, so the report is still in the outbox at the next
  // start.
  if (Stopping() && !answer.answered) return;  // cut short by quitting: not the collector's failure
  if (answer.answered && IsSuccess(answer.status)) {
    // Removed only after the collector accepted it: a crash in between sends the report again
    // instead of losing it.
    outbox.Remove(report.seq);
    if (lane.failures > 0)
      Log::Info("ReportSender: the %s collector takes reports again", lane.endpoint.service.c_str());
    lane.failures = 0;
    return;
  }
  if (answer.answered && IsFinalRefusal(answer.status)) {
    outbox.SetAside(report.seq);
    Log::Warning("ReportSender: the %s collector refused report %s with status %ld; it is kept aside, not sent again",
                 lane.endpoint.service.c_str(), report.id.c_str(), answer.status);
    // A refusal shows that the collector can be reached, so the next report need not wait.
    lane.failures = 0;
    return;
  }
  // Left here are posts without an answer, 408, 429 and statuses outside 200-299 and 400-499; the
  // report stays first in its queue.
  Retry(lane, answer);
}

void ReportSender::Retry(Lane& lane, const HttpPoster::Answer& answer) {
  ++lane.failures;
  std::chrono::milliseconds wait =
      backoff_.Delay(lane.failures, std::uniform_real_distribution<double>(0.0, 1.0)(jitter_));
  // The collector's own wish replaces the back-off, up to the cap: 120 s asked with a cap of 60 s
  // waits 60 s.
  if (answer.retryAfter) wait = std::min<std::chrono::milliseconds>(*answer.retryAfter, options_.retryAfterCap);
  lane.notBefore = Clock::now() + wait;
  // One line per outage, not per attempt: a phone offline for a day would log thousands.
  if (lane.failures > 1) return;
  if (answer.answered) {
    Log::Info("ReportSender: the %s collector answered %ld; retrying with back-off", lane.endpoint.service.c_str(),
              answer.status);
  } else {
    Log::Info("ReportSender: the %s collector cannot be reached (%s); retrying with back-off",
              lane.endpoint.service.c_str(), answer.error.c_str());
  }
}

// False ends Run. After a pass that posted, it returns at once, as more reports may be queued.
bool ReportSender::WaitForWork(bool posted, bool backingOff, Clock::time_point wakeAt) {
  std::unique_lock lock(mutex_);
  if (posted) return true;
  // Quitting with nothing left to send now: done, unless a retry falls inside the grace period.
  if (finishing_ && !woken_ && (!backingOff || wakeAt >= deadline_)) return false;
  // Compared with the value at the start, so Finish() wakes a sleeper, while a wait begun during
  // the grace period does not return at once and spin.
  const bool wasFinishing = finishing_;
  auto pastDeadline = [this] { return finishing_ && Clock::now() >= deadline_; };
  auto ready = [&] { return woken_ || finishing_ != wasFinishing || pastDeadline(); };
  const Clock::time_point until = finishing_ ? std::min(wakeAt, deadline_) : wakeAt;
  // max() means no retry is due; passing it to wait_until could overflow where a library converts
  // between clocks.
  if (until == Clock::time_point::max()) {
    changed_.wait(lock, ready);
  } else {
    changed_.wait_until(lock, until, ready);
  }
  return !pastDeadline();
}

}  // namespace lf
