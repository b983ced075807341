/*
 * Carries a post from Start() through a blocking Post() into answer_, which Poll() then empties.
 * With libcurl, Post() drives one reused easy handle through a multi handle, because a wait on a
 * multi handle can be woken from another thread. Stop() shares only the stopping_ flag and that
 * multi handle with the posting thread. In the browser build Post() sends nothing and returns an
 * unanswered result.
 */
#include "engine/services/HttpPoster.h"

#include <utility>

namespace lf {

void HttpPoster::Start(const ServiceEndpoint& endpoint, const std::string& body, std::chrono::milliseconds timeout) {
  answer_ = Post(endpoint.url, endpoint.token, body, timeout);
}

// The exchange leaves answer_ empty, so each answer is handed out once and a second Poll() gets
// nullopt.
std::optional<HttpPoster::Answer> HttpPoster::Poll() { return std::exchange(answer_, std::nullopt); }

}  // namespace lf

#if defined(__EMSCRIPTEN__)

namespace lf {

// The browser has no libcurl: its reports go out through FetchPoster.
HttpPoster::HttpPoster() = default;
HttpPoster::~HttpPoster() = default;
HttpPoster::Answer HttpPoster::Post(const std::string&, const std::string&, const std::string&, std::chrono::milliseconds) {
  return {false, 0, std::nullopt, "this build has no HTTP transport"};
}
void HttpPoster::Stop() { stopping_ = true; }

}  // namespace lf

#else

#include <curl/curl.h>

#include <mutex>

namespace lf {
namespace {

// How often a post in flight looks at Stop() even when no wake-up reaches it.
constexpr int kPollMs = 100;

// Returning the full size tells libcurl the bytes were consumed; a smaller count would fail the
// transfer as a write error.
size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

// The once_flag lets posters be constructed on several threads while the global set-up still runs
// a single time.
void InitialiseCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Frees the header list on every way out of Post.
struct HeaderList {
  curl_slist* list = nullptr;
  ~HeaderList() { curl_slist_free_all(list); }
  void Add(const std::string& line) { list = curl_slist_append(list, line.c_str()); }
};

}  // namespace

HttpPoster::HttpPoster() {
  InitialiseCurlOnce();
  curl_ = curl_easy_init();
  multi_ = curl_multi_init();
}

HttpPoster::~HttpPoster() {
  curl_easy_cleanup(static_cast<CURL*>(curl_));
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void HttpPoster::Stop() {
  // The flag goes up before the wake-up: a loop woken first could find it still false and wait for
  // another poll. Nothing lowers it again.
  stopping_ = true;
  if (multi_ != nullptr) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

HttpPoster::Answer HttpPoster::Post(const std::string& url, const std::string& token, const std::string& body,
                                    std::chrono::milliseconds timeout) {
  Answer answer;
  auto* curl = static_cast<CURL*>(curl_);
  auto* multi = static_cast<CURLM*>(multi_);
  if (curl == nullptr || multi == nullptr) {
    answer.error = "libcurl could not be started";
    return answer;
  }
  HeaderList headers;
  headers.Add("Content-Type: application/json");
  if (!token.empty()) headers.Add("Authorization: Bearer " + token);

  char error[CURL_ERROR_SIZE] = "";
  // Clears the options of the previous post but keeps live connections, so every option has to be
  // set again below.
  curl_easy_reset(curl);
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_POST, 1L);
  // libcurl does not copy these bytes; body has to stay alive until the transfer is over, which it
  // does because Post() blocks.
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.list);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // a sender thread must not get SIGALRM
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Discard);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);

  // Stays in place when Stop() or a multi error ends the loop before a DONE message, so the post
  // counts as unanswered.
  CURLcode rc = CURLE_ABORTED_BY_CALLBACK;
  curl_multi_add_handle(multi, curl);
  for (int running = 1; running > 0 && !stopping_;) {
    if (curl_multi_perform(multi, &running) != CURLM_OK) break;
    if (running > 0) curl_multi_poll(multi, nullptr, 0, kPollMs, nullptr);
  }
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi, &queued))
    if (message->msg == CURLMSG_DONE && message->easy_handle == curl) rc = message->data.result;
  curl_multi_remove_handle(multi, curl);

  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
  curl_off_t retryAfter = 0;
  if (curl_easy_getinfo(curl, CURLINFO_RETRY_AFTER, &retryAfter) == CURLE_OK && retryAfter > 0)
    answer.retryAfter = std::chrono::seconds(retryAfter);
  // An HTTP error such as 503 is still an answer, with its code in status; only a transfer that
  // did not complete is unanswered.
  answer.answered = rc == CURLE_OK;
  if (!answer.answered) answer.error = error[0] ? error : curl_easy_strerror(rc);
  // The error buffer and header list die with this call while the handle lives on, so it must not
  // keep pointers to them.
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
  return answer;
}

}  // namespace lf

#endif  // __EMSCRIPTEN__
