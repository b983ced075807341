#include "engine/services/ReportSender.h"

#include <pthread.h>

#include <csignal>
#include <random>
#include <utility>

#include "engine/services/Outbox.h"
#include "engine/services/ReportPump.h"

namespace lf {

ReportSender::ReportSender(std::filesystem::path outboxFile, std::vector<ServiceEndpoint> endpoints,
                           TransportOptions options)
    : outboxFile_(std::move(outboxFile)), endpoints_(std::move(endpoints)), options_(options) {
  thread_ = std::thread([this] { Run(); });
  // The sender's first look at the outbox comes before the game can add to it, so that only
  // what an earlier session left counts as left (an open and one query; bounded all the same).
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, std::chrono::seconds(1), [this] { return looked_ || done_; });
}

ReportSender::~ReportSender() { Finish(); }

void ReportSender::Wake() {
  std::lock_guard lock(mutex_);
  woken_ = true;
  changed_.notify_all();
}

void ReportSender::Hurry() {
  std::lock_guard lock(mutex_);
  hurried_ = woken_ = true;
  changed_.notify_all();
}

void ReportSender::Finish() {
  if (!thread_.joinable()) return;
  std::unique_lock lock(mutex_);
  finishing_ = hurried_ = woken_ = true;
  deadline_ = Clock::now() + options_.quitGrace;
  changed_.notify_all();
  if (!changed_.wait_until(lock, deadline_, [this] { return done_; })) poster_.Stop();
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

  Outbox outbox(outboxFile_, Outbox::Role::Sender);
  ReportPump pump(outbox, poster_, endpoints_, options_, std::random_device{}());
  bool more = outbox.IsOpen();
  if (more) pump.NoteLeftovers(Clock::now());
  {
    std::lock_guard lock(mutex_);
    looked_ = true;
    changed_.notify_all();
  }
  while (more) {
    {
      std::lock_guard lock(mutex_);
      woken_ = false;
      if (std::exchange(hurried_, false)) pump.Hurry();
    }
    const bool posted = pump.Step(Clock::now());
    if (Stopping() || pump.Stopped()) break;
    if (!posted) outbox.Checkpoint();
    more = WaitForWork(posted, pump.NextDue());
  }
  pump.Settle(Clock::now());
  std::lock_guard lock(mutex_);
  done_ = true;
  changed_.notify_all();
}

bool ReportSender::WaitForWork(bool posted, Clock::time_point wakeAt) {
  std::unique_lock lock(mutex_);
  if (posted) return true;
  const bool waiting = wakeAt != Clock::time_point::max();
  // Quitting with nothing left to send now: done, unless a retry falls inside the grace period.
  if (finishing_ && !woken_ && (!waiting || wakeAt >= deadline_)) return false;
  const bool wasFinishing = finishing_;
  auto pastDeadline = [this] { return finishing_ && Clock::now() >= deadline_; };
  auto ready = [&] { return woken_ || finishing_ != wasFinishing || pastDeadline(); };
  const Clock::time_point until = finishing_ ? std::min(wakeAt, deadline_) : wakeAt;
  if (until == Clock::time_point::max()) {
    changed_.wait(lock, ready);
  } else {
    changed_.wait_until(lock, until, ready);
  }
  return !pastDeadline();
}

}  // namespace lf
