#pragma once
// HttpPoster: sends one JSON body as an HTTP POST with libcurl and says how the collector
// answered. One thread posts at a time; the poster keeps its connection open between posts. A
// token goes into the Authorization header only. Stop() may be called from any thread: a post
// in flight ends at once, unanswered, and so does every later one. As a ReportPoster it posts
// within Start(), so Poll() has the answer at once.
#include <atomic>
#include <chrono>
#include <optional>
#include <string>

#include "engine/services/ReportPoster.h"

namespace lf {

class HttpPoster final : public ReportPoster {
 public:
  HttpPoster();
  ~HttpPoster() override;
  HttpPoster(const HttpPoster&) = delete;
  HttpPoster& operator=(const HttpPoster&) = delete;

  Answer Post(const std::string& url, const std::string& token, const std::string& body,
              std::chrono::milliseconds timeout);

  void Start(const ServiceEndpoint& endpoint, const std::string& body, std::chrono::milliseconds timeout) override;
  std::optional<Answer> Poll() override;

  void Stop();

 private:
  [[maybe_unused]] void* curl_ = nullptr;  // unused where the build has no libcurl
  [[maybe_unused]] void* multi_ = nullptr;
  std::atomic<bool> stopping_{false};
  std::optional<Answer> answer_;
};

}  // namespace lf
