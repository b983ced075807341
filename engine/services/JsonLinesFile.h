#pragma once
// JsonLinesFile: a log file of one JSON object per line. Each Append opens the file, writes
// the line and flushes it, so a line that was written survives a crash of the game right after.
// Never throws: a line that cannot be written is logged and dropped.
#include <filesystem>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/runtime/BackgroundWriter.h"

namespace lf {

class JsonLinesFile {
 public:
  using Line = nlohmann::ordered_json;

  explicit JsonLinesFile(std::filesystem::path path) : path_(std::move(path)) {}

  // False (with one logged line) when the line did not reach the file.
  bool Append(const Line& line) noexcept;
  // Formats the line now and appends it on the writer's thread, as Append() would.
  void AppendLater(const Line& line, BackgroundWriter& writer) noexcept;

  // The line as it is written: keys in their order, ", " and ": " between items.
  static std::string Format(const Line& line);

  const std::filesystem::path& Path() const { return path_; }

 private:
  bool AppendText(const std::string& text) const noexcept;

  std::filesystem::path path_;
};

}  // namespace lf
