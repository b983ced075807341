/*
 * Turns level events into JSON lines and passes each to the local file, then to the report
 * transport if there is one. Both report methods copy their arguments into a line and leave the
 * rest to Send. The one client sits in a slot reached through Runtime, which Open fills, Close
 * empties and Instance reads.
 */
#include "engine/services/PublisherClient.h"

#include <exception>
#include <memory>
#include <string>

#include "engine/log/Log.h"
#include "engine/runtime/BackgroundWriter.h"
#include "engine/runtime/Runtime.h"
#include "engine/services/ReportTransport.h"

namespace lf {
namespace {

struct OpenClient {
  std::unique_ptr<PublisherClient> client;
};
std::unique_ptr<PublisherClient>& Entry() { return Runtime::Service<OpenClient>().client; }

}  // namespace

PublisherClient::PublisherClient(const std::filesystem::path& dataDirectory)
    : sink_(dataDirectory / kFileName) {}

void PublisherClient::Open(const std::filesystem::path& dataDirectory) {
  // The constructor is private, so std::make_unique could not call it. A second Open builds the
  // new client before the old one is destroyed, and pointers from an earlier Instance() then
  // dangle.
  Entry().reset(new PublisherClient(dataDirectory));
}

void PublisherClient::Close() { Entry().reset(); }

PublisherClient* PublisherClient::Instance() { return Entry().get(); }

void PublisherClient::ReportLevelStart(std::string_view level, bool measureFps, std::string_view skin,
                                       std::string_view gameType) noexcept {
  // Copying the strings into the line can throw; uncaught, that would end the program, as the
  // method is noexcept.
  try {
    Send({{"call", "level_start"},
                  {"level", std::string(level)},
                  {"measureFps", measureFps},
                  {"skin", std::string(skin)},
                  {"gameType", std::string(gameType)}});
  } catch (const std::exception& e) {
    Log::Warning("PublisherClient: a level start report was dropped: %s", e.what());
  }
}

void PublisherClient::ReportLevelFinished(std::string_view level, LevelResult result,
                                          std::string_view reason, std::string_view enemy,
                                          std::string_view gameType) noexcept {
  try {
    Send({{"call", "level_finished"},
                  {"level", std::string(level)},
                  {"result", ResultName(result)},
                  {"reason", std::string(reason)},
                  {"enemy", std::string(enemy)},
                  {"gameType", std::string(gameType)}});
  } catch (const std::exception& e) {
    Log::Warning("PublisherClient: a level finished report was dropped: %s", e.what());
  }
}

void PublisherClient::Send(const JsonLinesFile::Line& report) noexcept {
  // The local record first: a crash between the two never leaves a sent report it lacks.
  sink_.AppendLater(report, BackgroundWriter::Shared());
  // With no transport open, the report stays local only.
  if (ReportTransport* transport = ReportTransport::Instance()) transport->Report(kService, report);
}

const char* PublisherClient::ResultName(LevelResult result) {
  // Any value other than Win comes out as "lose".
  return result == LevelResult::Win ? "win" : "lose";
}

}  // namespace lf
