#include "engine/services/FetchPoster.h"

#if defined(__EMSCRIPTEN__)

#include <emscripten/fetch.h>

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cstring>
#include <vector>

namespace lf {

struct FetchPoster::Post {
  // Kept until the fetch ends: the fetch may read them after Start() returned.
  std::string url;
  std::string body;
  std::string authorization;
  std::vector<const char*> headers;
  std::optional<ReportPoster::Answer> answer;
  bool orphaned = false;  // the poster is gone; the fetch's end frees this
};

namespace {

// A collector's pause of more than a day is taken as a day; the pump caps it further.
constexpr long long kLongestRetryAfterSeconds = 24 * 60 * 60;

// The delay-seconds form of a Retry-After in the answer's header lines ("name: value\r\n");
// the date form and anything malformed are ignored, so the back-off applies.
std::optional<std::chrono::seconds> RetryAfter(const std::string& headers) {
  size_t line = 0;
  while (line < headers.size()) {
    size_t end = headers.find('\n', line);
    if (end == std::string::npos) end = headers.size();
    constexpr std::string_view kName = "retry-after:";
    std::string start = headers.substr(line, kName.size());
    for (char& c : start) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (start == kName) {
      size_t at = line + kName.size();
      while (at < end && headers[at] == ' ') ++at;
      long long seconds = 0;
      bool digits = false;
      for (; at < end && std::isdigit(static_cast<unsigned char>(headers[at])); ++at) {
        digits = true;
        seconds = std::min(kLongestRetryAfterSeconds, seconds * 10 + (headers[at] - '0'));
      }
      if (digits) return std::chrono::seconds(seconds);
      return std::nullopt;
    }
    line = end + 1;
  }
  return std::nullopt;
}

void Ended(emscripten_fetch_t* fetch) {
  auto* post = static_cast<FetchPoster::Post*>(fetch->userData);
  ReportPoster::Answer answer;
  // 0: no answer; 0xffff: closed in flight.
  answer.answered = fetch->status != 0 && fetch->status != 0xffff;
  answer.status = answer.answered ? fetch->status : 0;
  if (answer.answered) {
    std::string headers(emscripten_fetch_get_response_headers_length(fetch), '\0');
    if (!headers.empty()) emscripten_fetch_get_response_headers(fetch, headers.data(), headers.size() + 1);
    answer.retryAfter = RetryAfter(headers);
  } else {
    answer.error = "the request failed, was refused or timed out";
  }
  emscripten_fetch_close(fetch);
  if (post->orphaned) {
    delete post;
    return;
  }
  post->answer = std::move(answer);
}

}  // namespace

FetchPoster::~FetchPoster() {
  if (post_ == nullptr) return;
  if (post_->answer) {
    delete post_;
  } else {
    post_->orphaned = true;
  }
}

void FetchPoster::Start(const ServiceEndpoint& endpoint, const std::string& body, std::chrono::milliseconds timeout) {
  assert(post_ == nullptr && "FetchPoster::Start while a post is in flight");
  post_ = new Post{endpoint.url, body, endpoint.token.empty() ? "" : "Bearer " + endpoint.token, {}, std::nullopt};
  post_->headers = {"Content-Type", "application/json"};
  if (!post_->authorization.empty()) {
    post_->headers.push_back("Authorization");
    post_->headers.push_back(post_->authorization.c_str());
  }
  post_->headers.push_back(nullptr);

  emscripten_fetch_attr_t attributes;
  emscripten_fetch_attr_init(&attributes);
  std::strcpy(attributes.requestMethod, "POST");
  attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attributes.requestHeaders = post_->headers.data();
  attributes.requestData = post_->body.data();
  attributes.requestDataSize = post_->body.size();
  attributes.timeoutMSecs = static_cast<unsigned long>(timeout.count());
  attributes.userData = post_;
  attributes.onsuccess = Ended;
  attributes.onerror = Ended;
  emscripten_fetch(&attributes, post_->url.c_str());
}

std::optional<ReportPoster::Answer> FetchPoster::Poll() {
  if (post_ == nullptr || !post_->answer) return std::nullopt;
  std::optional<Answer> answer = std::move(post_->answer);
  delete post_;
  post_ = nullptr;
  return answer;
}

}  // namespace lf

#endif  // __EMSCRIPTEN__
