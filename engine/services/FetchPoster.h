#pragma once
// FetchPoster: the browser's ReportPoster: each post is an asynchronous fetch (emscripten's
// Fetch API over the browser's XMLHttpRequest), whose answer arrives between frames and is
// taken by Poll(). Content-Type and the bearer token go in the request's headers, the report in
// its body. Only in the browser build; main thread only.
//   - Start(): the fetch begins; nothing blocks.
//   - Poll(): the answer once the fetch has ended (a status of 0 is no answer: refused,
//     dropped, timed out).
//   - destroyed with a fetch in flight: the fetch runs to its end and then frees itself; the
//     browser cannot cancel it safely.
#include <memory>
#include <optional>
#include <string>

#include "engine/services/ReportPoster.h"

namespace lf {

class FetchPoster final : public ReportPoster {
 public:
  FetchPoster() = default;
  ~FetchPoster() override;
  FetchPoster(const FetchPoster&) = delete;
  FetchPoster& operator=(const FetchPoster&) = delete;

  void Start(const ServiceEndpoint& endpoint, const std::string& body, std::chrono::milliseconds timeout) override;
  std::optional<Answer> Poll() override;

  // What the fetch's callbacks share with the poster; it outlives a poster destroyed mid-post.
  struct Post;

 private:
  Post* post_ = nullptr;
};

}  // namespace lf
