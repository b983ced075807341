/*
 * Turns each analytics call into a small JSON line and passes it to one shared send step, which
 * queues it for the local file and then offers it to the transport. The open file, kept as a
 * Runtime service, doubles as the on/off switch for both destinations. Events sent before opening
 * or after closing are dropped, not held back.
 */
#include "engine/services/AnalyticsClient.h"

#include <exception>
#include <optional>
#include <string>

#include "engine/log/Log.h"
#include "engine/runtime/BackgroundWriter.h"
#include "engine/runtime/Runtime.h"
#include "engine/services/JsonLinesFile.h"
#include "engine/services/ReportTransport.h"

namespace lf {
namespace {

struct OpenSink {
  std::optional<JsonLinesFile> sink;
};
std::optional<JsonLinesFile>& Sink() { return Runtime::Service<OpenSink>().sink; }

void Send(const JsonLinesFile::Line& line) noexcept {
  // With no sink open the transport is skipped too, even if one exists.
  if (!Sink()) return;
  // The local record first: a crash between the two never leaves a sent report it lacks.
  Sink()->AppendLater(line, BackgroundWriter::Shared());
  if (ReportTransport* transport = ReportTransport::Instance()) transport->Report(AnalyticsClient::kService, line);
}

void SendProgression(ProgressionStatus status, JsonLinesFile::Line progression) noexcept {
  try {
    // This line is built in the caller, before Send's noexcept body is entered, so a failed
    // allocation here reaches the catch below.
    Send({{"call", "progression"}, {"status", AnalyticsClient::StatusName(status)},
          {"progression", std::move(progression)}});
  } catch (const std::exception& e) {
    Log::Warning("AnalyticsClient: a progression event was dropped: %s", e.what());
  }
}

}  // namespace

void AnalyticsClient::Open(const std::filesystem::path& dataDirectory) {
  // Opening again destroys the previous sink before constructing the new one; if that construction
  // throws, the client is left closed and the exception reaches the caller.
  Sink().emplace(dataDirectory / kFileName);
}

void AnalyticsClient::Close() { Sink().reset(); }

bool AnalyticsClient::IsOpen() { return Sink().has_value(); }

void AnalyticsClient::Initialize() noexcept {
  try {
    Send({{"call", "initialize"}});
  } catch (const std::exception& e) {
    Log::Warning("AnalyticsClient: the initialisation was dropped: %s", e.what());
  }
}

void AnalyticsClient::ProgressionEvent(ProgressionStatus status, std::string_view progression) noexcept {
  try {
    // A single name still goes out as a one-element array, the same shape as the two-name
    // overload.
    SendProgression(status, JsonLinesFile::Line::array({std::string(progression)}));
  } catch (const std::exception& e) {
    Log::Warning("AnalyticsClient: a progression event was dropped: %s", e.what());
  }
}

void AnalyticsClient::ProgressionEvent(ProgressionStatus status, std::string_view progression,
                                       std::string_view progression2) noexcept {
  try {
    SendProgression(status,
                    JsonLinesFile::Line::array({std::string(progression), std::string(progression2)}));
  } catch (const std::exception& e) {
    Log::Warning("AnalyticsClient: a progression event was dropped: %s", e.what());
  }
}

const char* AnalyticsClient::StatusName(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start: return "start";
    case ProgressionStatus::Complete: return "complete";
    case ProgressionStatus::Fail: return "fail";
  }
  // Reached only by a value outside the three enumerators, such as a cast integer 7, which is
  // reported as "start".
  return "start";
}

}  // namespace lf
