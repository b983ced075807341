#pragma once
// ServiceEndpoint: where one outside service's reports go. The token is a secret: it is only
// ever put in the request's Authorization header, never in a log line.
#include <string>

namespace lf {

struct ServiceEndpoint {
  std::string service;  // "analytics" or "publisher"
  std::string url;
  std::string token;  // empty: no Authorization header
};

}  // namespace lf
