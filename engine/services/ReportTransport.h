#pragma once
// ReportTransport: carries the outside services' reports to their collectors. Report() writes
// one outbox row (the report's JSON object plus a unique "id" and its creation "time") and
// returns; the sender posts it later, so the game never waits on the network. The clients
// report through the shared transport between Open() and Close(); a service the settings name
// no endpoint for is not carried. Close() gives the sender the quit grace period; whatever is
// left is sent after the next Open(). An outbox that cannot be opened at start (a full disk)
// is tried again by a later report, so the transport comes back once there is room. The
// sending runs on the sender's thread, or, where the platform has no threads (the browser),
// in Step(), once a frame. Main thread only.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/JsonLinesFile.h"
#include "engine/services/Outbox.h"
#include "engine/services/ReportPoster.h"
#include "engine/services/ReportPump.h"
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

  // Where the platform has no threads: takes the answers that came and starts the next post;
  // call once a frame. True when the outbox's file changed since the last call, so a platform
  // that keeps files in memory can write them back. Does nothing where a thread sends.
  bool Step();

  // Reports dropped by the outbox's size cap since construction.
  int64_t Dropped() const { return dropped_; }

  // "2026-03-01T12:00:00.250Z"
  static std::string FormatTime(std::chrono::system_clock::time_point time);

 private:
  std::string NewId();
  void StartSending();
  bool OpenAgain();

  std::vector<std::string> services_;
  std::vector<ServiceEndpoint> endpoints_;
  TransportOptions options_;
  Outbox outbox_;
  std::chrono::steady_clock::time_point lastOpenTry_{};
  std::unique_ptr<ReportSender> sender_;
  // Where the platform has no threads: the poster and the pump that Step() drives.
  std::unique_ptr<ReportPoster> poster_;
  std::unique_ptr<ReportPump> pump_;
  bool outboxChanged_ = false;
  bool walHolds_ = false;     // writes not yet checkpointed into the file
  bool mayHaveWork_ = true;  // a report came, or the last session left some
  std::mt19937_64 ids_;
  int64_t dropped_ = 0;
};

}  // namespace lf
