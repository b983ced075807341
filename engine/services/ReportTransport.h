#pragma once
// ReportTransport: carries the outside services' reports to their collectors. Report() makes
// the outbox row (the report's JSON object plus a unique "id" and its creation "time"), hands
// it to the runtime's BackgroundWriter and returns; the writer adds the rows that come while it
// is busy in one transaction and wakes the sender, which posts them later, so the game never
// waits on the disk or the network. Rows the outbox cannot take (another program holds the
// file, or it could not be opened: a full disk) wait in memory for the next group, which tries
// the outbox again, so the transport comes back once there is room. The clients report through
// the shared transport between Open() and Close(); a service the settings name no endpoint for
// is not carried. Close() flushes the writer (rows still not taken then are lost, logged) and
// gives the sender the quit grace period; whatever is left is sent after the next Open(). The
// sending runs on the sender's thread, or, where the platform has no threads (the browser), in
// Step(), once a frame. Main thread only.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/BackgroundWriter.h"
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
  // True once the report is handed to the writer; false when `service` is not carried, or
  // (logged) when it could not be queued. A report the outbox then fails to take is logged.
  bool Report(std::string_view service, const JsonLinesFile::Line& report) noexcept;
  // Waits until every report handed over is in the outbox (or has failed to get there).
  void Flush();

  // Where the platform has no threads: takes the answers that came and starts the next post;
  // call once a frame. True when the outbox's file changed since the last call, so a platform
  // that keeps files in memory can write them back. Does nothing where a thread sends.
  bool Step();

  // Reports dropped by the outbox's size cap since construction (after a Flush()).
  int64_t Dropped();

  // "2026-03-01T12:00:00.250Z"
  static std::string FormatTime(std::chrono::system_clock::time_point time);

 private:
  // The outbox rows on their way, on the writer's thread: a group adds them in one transaction.
  class AddGroup final : public BackgroundWriter::Target {
   public:
    explicit AddGroup(ReportTransport& transport) : transport_(transport) {}
    void CommitGroup() override { transport_.AddWaiting(); }

   private:
    ReportTransport& transport_;
  };
  struct Row {
    std::string service;
    std::string id;
    std::string body;
  };

  std::string NewId();
  // On the writer's thread: the rows waiting, in one transaction. While the outbox cannot take
  // them (another program holds the file, or it is not open) they wait for the next group.
  void AddWaiting();
  void Add(const Row& row);
  // On the writer's thread, or at construction.
  void StartSending();
  bool OpenAgain();

  std::vector<std::string> services_;
  std::vector<ServiceEndpoint> endpoints_;
  TransportOptions options_;
  BackgroundWriter& writer_;
  Outbox outbox_;
  std::chrono::steady_clock::time_point lastOpenTry_{};
  std::unique_ptr<ReportSender> sender_;
  AddGroup adds_{*this};
  // Where the platform has no threads: the poster and the pump that Step() drives.
  std::unique_ptr<ReportPoster> poster_;
  std::unique_ptr<ReportPump> pump_;
  bool outboxChanged_ = false;
  bool walHolds_ = false;     // writes not yet checkpointed into the file
  bool mayHaveWork_ = true;  // a report came, or the last session left some
  std::mt19937_64 ids_;
  // The writer's:
  std::vector<Row> waiting_;
  int64_t dropped_ = 0;
};

}  // namespace lf
