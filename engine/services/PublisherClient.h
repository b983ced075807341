#pragma once
// PublisherClient: the publisher's SDK as the game sees it: level start and level finished
// reports, made through its one shared entry object, Instance(). That object exists between
// Open() and Close() only; callers check for it. Each report appends one line to
// publisher.jsonl in the data directory, and goes to the publisher's collector too when the
// shared ReportTransport carries this service. Both writes are handed to the runtime's
// BackgroundWriter, the line first. A report never throws and returns nothing: a failure
// is logged and the game goes on. Main thread only.
#include <filesystem>
#include <string_view>

#include "engine/services/JsonLinesFile.h"

namespace lf {

enum class LevelResult { Win, Lose };

class PublisherClient {
 public:
  static constexpr const char* kFileName = "publisher.jsonl";
  static constexpr const char* kService = "publisher";

  static void Open(const std::filesystem::path& dataDirectory);
  static void Close();
  // Null outside Open() .. Close().
  static PublisherClient* Instance();

  void ReportLevelStart(std::string_view level, bool measureFps, std::string_view skin,
                        std::string_view gameType) noexcept;
  void ReportLevelFinished(std::string_view level, LevelResult result, std::string_view reason,
                           std::string_view enemy, std::string_view gameType) noexcept;

  // "win" or "lose".
  static const char* ResultName(LevelResult result);

 private:
  explicit PublisherClient(const std::filesystem::path& dataDirectory);
  void Send(const JsonLinesFile::Line& report) noexcept;

  JsonLinesFile sink_;
};

}  // namespace lf
