#pragma once
// ReportPoster: what the report pump needs of a way to post: start one post of a report's JSON
// body to its service's collector, and later ask whether its answer has come. The desktop's
// poster posts at once and blocks; the browser's starts a fetch and is asked once a frame.
// One post at a time: Start() only once the last one's answer was taken.
#include <chrono>
#include <optional>
#include <string>

#include "engine/services/ServiceEndpoint.h"

namespace lf {

class ReportPoster {
 public:
  struct Answer {
    // The collector answered in full; false for a refused, dropped or timed-out connection.
    bool answered = false;
    long status = 0;
    std::optional<std::chrono::seconds> retryAfter;
    std::string error;  // the reason when not answered
  };

  virtual ~ReportPoster() = default;

  // The token goes into the Authorization header only.
  virtual void Start(const ServiceEndpoint& endpoint, const std::string& body, std::chrono::milliseconds timeout) = 0;
  // The answer of the post started last, once it has come (then only once); nothing while it is
  // in flight.
  virtual std::optional<Answer> Poll() = 0;
};

}  // namespace lf
