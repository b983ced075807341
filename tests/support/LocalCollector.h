#pragma once
// LocalCollector: an HTTP collector on 127.0.0.1 at a port of its own, for tests of the
// services' transport. It records every POST as it arrives (before answering) and answers as
// the test's script says: a status (with a Retry-After), after a delay, never until released
// (a hung server), or by dropping the connection halfway through its answer.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace lf::test {

class LocalCollector {
 public:
  struct Answer {
    int status = 200;
    std::string retryAfter;  // sent as the Retry-After header when not empty
    std::chrono::milliseconds delay{0};
    bool hang = false;  // answers only after ReleaseHangs() (or the collector's end)
    bool drop = false;  // sends the status line and headers, then closes the connection

    static Answer Status(int status) {
      Answer answer;
      answer.status = status;
      return answer;
    }
    static Answer RetryAfter(int status, std::string seconds) {
      Answer answer = Status(status);
      answer.retryAfter = std::move(seconds);
      return answer;
    }
    static Answer Slow(std::chrono::milliseconds delay) {
      Answer answer;
      answer.delay = delay;
      return answer;
    }
    static Answer Hang() {
      Answer answer;
      answer.hang = true;
      return answer;
    }
    // A 200 whose connection closes before the body.
    static Answer Drop() {
      Answer answer;
      answer.drop = true;
      return answer;
    }
  };
  struct Arrival {
    std::string body;
    std::string authorization;
    Answer answer;
    std::chrono::steady_clock::time_point at;
  };
  // Called with the 0-based number of each request, in order of arrival.
  using Script = std::function<Answer(size_t request)>;

  explicit LocalCollector(Script script = {}) : script_(std::move(script)) {
    server_.Post("/reports", [this](const httplib::Request& request, httplib::Response& response) {
      Handle(request, response);
    });
    // The answer's headers and body go in two writes; without this the body waits for the
    // client's delayed acknowledgement, some 40 ms a post.
    server_.set_tcp_nodelay(true);
    // A client that keeps its connection open must not hold up the collector's end.
    server_.set_keep_alive_timeout(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() before the loop runs would be lost, and the destructor would wait for ever.
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LocalCollector() {
    ReleaseHangs();
    server_.stop();
    thread_.join();
  }
  LocalCollector(const LocalCollector&) = delete;
  LocalCollector& operator=(const LocalCollector&) = delete;

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/reports"; }

  std::vector<Arrival> Arrivals() const {
    std::lock_guard lock(mutex_);
    return arrivals_;
  }
  // The bodies of the requests answered with a 2xx in full, parsed (a hung one is not: its
  // client may be gone by the time it is answered).
  std::vector<nlohmann::ordered_json> Accepted() const {
    std::vector<nlohmann::ordered_json> accepted;
    for (const Arrival& arrival : Arrivals())
      if (Accepts(arrival.answer))
        accepted.push_back(nlohmann::ordered_json::parse(arrival.body));
    return accepted;
  }
  // The reports of the accepted requests, in order: a batch's one by one.
  std::vector<nlohmann::ordered_json> AcceptedReports() const {
    std::vector<nlohmann::ordered_json> reports;
    for (nlohmann::ordered_json& body : Accepted()) {
      if (!body.is_array()) {
        reports.push_back(std::move(body));
        continue;
      }
      for (auto& report : body) reports.push_back(std::move(report));
    }
    return reports;
  }
  // Waits until `count` requests have arrived in all; false when `limit` passes first.
  bool WaitForArrivals(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(20)) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return arrivals_.size() >= count; });
  }
  // Waits until `count` requests have been accepted.
  bool WaitForAccepted(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(20)) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return accepted_ >= count; });
  }
  // Waits until `done` holds for the arrivals so far; false when `limit` passes first.
  bool WaitUntil(const std::function<bool(const std::vector<Arrival>&)>& done,
                 std::chrono::milliseconds limit = std::chrono::seconds(20)) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return done(arrivals_); });
  }
  void ReleaseHangs() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

 private:
  static bool Accepts(const Answer& answer) { return answer.status / 100 == 2 && !answer.drop && !answer.hang; }

  void Handle(const httplib::Request& request, httplib::Response& response) {
    Answer answer;
    {
      std::lock_guard lock(mutex_);
      if (script_) answer = script_(arrivals_.size());
      arrivals_.push_back(
          {request.body, request.get_header_value("Authorization"), answer, std::chrono::steady_clock::now()});
      if (Accepts(answer)) ++accepted_;
      changed_.notify_all();
    }
    if (answer.delay.count() > 0) std::this_thread::sleep_for(answer.delay);
    if (answer.hang) {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return released_; });
    }
    response.status = answer.status;
    if (!answer.retryAfter.empty()) response.set_header("Retry-After", answer.retryAfter);
    if (answer.drop) {
      // Returning false from the provider makes the server close the connection mid-answer.
      response.set_content_provider(64, "text/plain", [](size_t, size_t, httplib::DataSink&) { return false; });
      return;
    }
    // A 204 has no body: bytes after it would be read as the start of the next answer.
    if (answer.status != 204) response.set_content("{}", "application/json");
  }

  Script script_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<Arrival> arrivals_;
  size_t accepted_ = 0;
  bool released_ = false;
};

}  // namespace lf::test
