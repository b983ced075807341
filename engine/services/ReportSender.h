#pragma once
// ReportSender: the one background thread that empties the outbox into the services'
// collectors. It opens its own connection to outbox.db and sends each service's reports one
// at a time, oldest first; a report leaves the outbox only after a 2xx answer. A failure
// (no answer, 408, 429, 5xx) retries the same report after a back-off or the collector's
// Retry-After; any other 4xx sets the report aside, logged once. Other services go on meanwhile.
// Construction starts the thread; Wake() after each added report; Finish() gives it the quit
// grace period and then stops it, a post in flight included; the rest waits in the outbox for
// the next start.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "engine/services/Backoff.h"
#include "engine/services/HttpPoster.h"
#include "engine/services/Outbox.h"
#include "engine/services/ServiceEndpoint.h"
#include "engine/services/TransportOptions.h"

namespace lf {

class ReportSender {
 public:
  ReportSender(std::filesystem::path outboxFile, std::vector<ServiceEndpoint> endpoints, TransportOptions options);
  ~ReportSender();
  ReportSender(const ReportSender&) = delete;
  ReportSender& operator=(const ReportSender&) = delete;

  void Wake();
  void Finish();

 private:
  using Clock = std::chrono::steady_clock;
  struct Lane {
    ServiceEndpoint endpoint;
    int failures = 0;  // in a row
    Clock::time_point notBefore{};
  };

  void Run();
  // True when it posted something.
  bool SendNext(Outbox& outbox, Lane& lane, Clock::time_point& wakeAt);
  void Deliver(Outbox& outbox, Lane& lane, const Outbox::Report& report);
  void Retry(Lane& lane, const HttpPoster::Answer& answer);
  // Between posts: waits for a report, the next retry or the end of the grace period; false
  // when the sender should stop.
  bool WaitForWork(bool posted, bool backingOff, Clock::time_point wakeAt);
  bool Stopping();

  std::filesystem::path outboxFile_;
  std::vector<Lane> lanes_;
  TransportOptions options_;
  Backoff backoff_;
  std::mt19937 jitter_;
  HttpPoster poster_;

  std::mutex mutex_;
  std::condition_variable changed_;
  bool woken_ = false;
  bool finishing_ = false;
  bool done_ = false;
  Clock::time_point deadline_{};

  std::thread thread_;
};

}  // namespace lf
