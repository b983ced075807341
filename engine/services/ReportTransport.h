#pragma once
// ReportTransport: carries the outside services' reports to their collectors. Report() writes
// one outbox row (the report's JSON object plus a unique "id" and its creation "time") and
// returns; the sender posts it later, so the game never waits on the network. The clients
// report through the shared transport between Open() and Close(); a service the settings name
// no endpoint for is not carried. Close() gives the sender the quit grace period; whatever is
// left is sent after the next Open(). Main thread only.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/JsonLinesFile.h"
#include "engine/services/Outbox.h"
#include "engine/services/ReportSender.h"
#include "engine/services/ServiceSettings.h"

namespace lf {

class ReportTransport {
 public:
  ReportTransport(const std::filesystem::path& dataDirectory, const ServiceSettings& settings);
  ~ReportTransport();
  ReportTransport(const ReportTransport&) = delete;
  ReportTransport& operator=(const ReportTransport&) = delete;

  // The shared transport, with the settings of `dataDirectory` (none made when no service has
  // an endpoint).
  static void Open(const std::filesystem::path& dataDirectory);
  static void Open(const std::filesystem::path& dataDirectory, const ServiceSettings& settings);
  static void Close();
  // Null outside Open() .. Close(), and when no service has an endpoint.
  static ReportTransport* Instance();

  bool Carries(std::string_view service) const;
  // True once the report is in the outbox; false when `service` is not carried, or (logged)
  // when the outbox failed.
  bool Report(std::string_view service, const JsonLinesFile::Line& report) noexcept;

  // Reports dropped by the outbox's size cap since construction.
  int64_t Dropped() const { return dropped_; }

  // "2026-03-01T12:00:00.250Z"
  static std::string FormatTime(std::chrono::system_clock::time_point time);

 private:
  std::string NewId();

  std::vector<std::string> services_;
  TransportOptions options_;
  Outbox outbox_;
  std::unique_ptr<ReportSender> sender_;
  std::mt19937_64 ids_;
  int64_t dropped_ = 0;
};

}  // namespace lf
