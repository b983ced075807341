#pragma once
// ReportTransport: carries the outside services' reports to their collectors. Report() makes
// the outbox row (the report's JSON object plus a unique "id" and its creation "time"), hands
// it to the runtime's BackgroundWriter and returns; the writer adds the rows that come while it
// is busy in one transaction and wakes the sender, which posts them later, so the game never
// waits on the disk or the network. Rows the outbox cannot take (another program holds the
// file) wait in memory for the next group. The clients report through the shared transport between
// Open() and Close(); a service the settings name no endpoint for is not carried. Close()
// flushes the writer (rows still not taken then are lost, logged) and gives the sender the quit
// grace period; whatever is left is sent after the next Open(). Main thread only.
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
  // (logged) when the outbox cannot be used. A report the outbox then fails to take is logged.
  bool Report(std::string_view service, const JsonLinesFile::Line& report) noexcept;
  // Waits until every report handed over is in the outbox (or has failed to get there).
  void Flush();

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
  // them (another program holds the file) they wait for the next group.
  void AddWaiting();
  void Add(const Row& row);

  std::vector<std::string> services_;
  TransportOptions options_;
  BackgroundWriter& writer_;
  Outbox outbox_;
  std::unique_ptr<ReportSender> sender_;
  AddGroup adds_{*this};
  std::mt19937_64 ids_;
  // The writer's:
  std::vector<Row> waiting_;
  int64_t dropped_ = 0;
};

}  // namespace lf
