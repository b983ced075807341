#pragma once
// HttpPoster: sends one JSON body as an HTTP POST with libcurl and says how the collector
// answered. One thread posts at a time; the poster keeps its connection open between posts. A
// token goes into the Authorization header only. Stop() may be called from any thread: a post
// in flight ends at once, unanswered, and so does every later one.
#include <atomic>
#include <chrono>
#include <optional>
#include <string>

namespace lf {

class HttpPoster {
 public:
  struct Answer {
    // The collector answered in full; false for a refused, dropped or timed-out connection.
    bool answered = false;
    long status = 0;
    std::optional<std::chrono::seconds> retryAfter;
    std::string error;  // curl's reason when not answered
  };

  HttpPoster();
  ~HttpPoster();
  HttpPoster(const HttpPoster&) = delete;
  HttpPoster& operator=(const HttpPoster&) = delete;

  Answer Post(const std::string& url, const std::string& token, const std::string& body,
              std::chrono::milliseconds timeout);

  void Stop();

 private:
  [[maybe_unused]] void* curl_ = nullptr;  // unused where the build has no libcurl
  [[maybe_unused]] void* multi_ = nullptr;
  std::atomic<bool> stopping_{false};
};

}  // namespace lf
