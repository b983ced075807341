#pragma once
// ReportSender: the one background thread that empties the outbox into the services'
// collectors. It opens its own connection to outbox.db and steps a ReportPump, which makes
// every sending decision (order, retries, set-aside), with the blocking HttpPoster.
// Construction starts the thread and waits (a second at most) for its first look at the
// outbox, so that only what an earlier session left goes at once; Wake() after each added
// report; Hurry() sends what waits for a batch to fill (a pause, a hidden window); Finish()
// hurries too, gives it the quit grace
// period and then stops it, a post in flight included; the rest waits in the outbox for the
// next start. The thread also ends when the pump stops for the session.
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/services/HttpPoster.h"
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
  void Hurry();
  void Finish();

 private:
  using Clock = std::chrono::steady_clock;

  void Run();
  // Between posts: waits for a report, the next retry or the end of the grace period; false
  // when the sender should stop.
  bool WaitForWork(bool posted, Clock::time_point wakeAt);
  bool Stopping();

  std::filesystem::path outboxFile_;
  std::vector<ServiceEndpoint> endpoints_;
  TransportOptions options_;
  HttpPoster poster_;

  std::mutex mutex_;
  std::condition_variable changed_;
  bool woken_ = false;
  bool hurried_ = false;
  bool finishing_ = false;
  bool done_ = false;
  bool looked_ = false;  // the first look at the outbox is taken
  Clock::time_point deadline_{};

  std::thread thread_;
};

}  // namespace lf
