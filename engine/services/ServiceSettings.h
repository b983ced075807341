#pragma once
// ServiceSettings: where the outside services' reports go, read once at start from
// services.json in the data directory:
//   {"analytics": {"url": "https://...", "token": "..."}, "publisher": {...},
//    "transport": {"backoffBaseMs": 1000, "backoffCapMs": 300000, "retryAfterCapMs": 3600000,
//                  "requestTimeoutMs": 10000, "quitGraceMs": 2000, "maxReports": 10000}}
// LANEFIRE_<SERVICE>_URL and LANEFIRE_<SERVICE>_TOKEN replace the file's values when set (an
// empty URL turns that service's transport off). A service without a URL has no transport.
// Bad settings are logged by their place in the file, never with their value, and skipped; a
// time past its range (TransportOptions) is clamped to it. Only a regular file of at most 64 KB
// is read, and a token that could break out of its header (a control character, more than
// 4 KB) leaves its service without a transport.
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/services/ServiceEndpoint.h"
#include "engine/services/TransportOptions.h"

namespace lf {

class ServiceSettings {
 public:
  static constexpr const char* kFileName = "services.json";
  static constexpr const char* kServices[] = {"analytics", "publisher"};

  static ServiceSettings Load(const std::filesystem::path& dataDirectory);
  // The settings in `text`, as Load reads them from the file (where the page fetched it).
  static ServiceSettings Parse(std::string_view text);

  std::optional<ServiceEndpoint> Endpoint(std::string_view service) const;

  std::vector<ServiceEndpoint> endpoints;
  TransportOptions options;
};

}  // namespace lf
