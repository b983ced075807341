#pragma once
// JsonLinesFile: a log file of one JSON object per line. Each Append opens the file, writes
// the line and flushes it, so a line that was written survives a crash of the game right after.
// Never throws: a line that cannot be written is dropped, and logged once for each run of
// failures (a full disk fails every line until there is room again).
#include <filesystem>
#include <utility>

#include <nlohmann/json.hpp>

namespace lf {

class JsonLinesFile {
 public:
  using Line = nlohmann::ordered_json;

  explicit JsonLinesFile(std::filesystem::path path) : path_(std::move(path)) {}

  // False when the line did not reach the file.
  bool Append(const Line& line) noexcept;

  // The line as it is written: keys in their order, ", " and ": " between items.
  static std::string Format(const Line& line);

  const std::filesystem::path& Path() const { return path_; }

 private:
  bool Failed(const char* reason) noexcept;

  std::filesystem::path path_;
  bool failing_ = false;  // the last line failed; the failure was said
};

}  // namespace lf
