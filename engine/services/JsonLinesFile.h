#pragma once
// JsonLinesFile: a log file of one JSON object per line. Each Append opens the file, writes
// the line and flushes it, so a line that was written survives a crash of the game right after.
// Never throws: a line that cannot be written is dropped, and logged once for each run of
// failures (a full disk fails every line until there is room again).
#include <atomic>
#include <filesystem>
#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/runtime/BackgroundWriter.h"

namespace lf {

class JsonLinesFile {
 public:
  using Line = nlohmann::ordered_json;

  explicit JsonLinesFile(std::filesystem::path path) : path_(std::move(path)) {}

  // False when the line did not reach the file.
  bool Append(const Line& line) noexcept;
  // Formats the line now and appends it on the writer's thread, as Append() would.
  void AppendLater(const Line& line, BackgroundWriter& writer) noexcept;

  // The line as it is written: keys in their order, ", " and ": " between items.
  static std::string Format(const Line& line);

  const std::filesystem::path& Path() const { return path_; }

 private:
  bool AppendText(const std::string& text) const noexcept;
  bool Failed(const char* reason) const noexcept;

  std::filesystem::path path_;
  // The last line failed and the failure was said; shared with the copies that the writer's
  // jobs hold, so a run of failures is said once whichever thread appends.
  std::shared_ptr<std::atomic<bool>> failing_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace lf
