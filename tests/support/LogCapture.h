#pragma once
// LogCapture: collects what the engine log says while it lives, each message with its level.
// It installs its sink on construction and gives the previous one back on destruction, so a
// test that ends early (a failed ASSERT, an exception) leaves no sink pointing at it. Nested
// captures restore each other in turn.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/log/Log.h"

namespace lf::test {

class LogCapture {
 public:
  struct Line {
    Log::Level level;
    std::string message;
    bool operator==(const Line&) const = default;
  };

  LogCapture() {
    previous_ = Log::SetSink([this](Log::Level level, std::string_view message) {
      lines_.push_back({level, std::string(message)});
    });
  }
  ~LogCapture() { Log::SetSink(std::move(previous_)); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& Lines() const { return lines_; }

  // The messages logged at `atLeast` or above, in order.
  std::vector<std::string> Messages(Log::Level atLeast = Log::Level::Debug) const {
    std::vector<std::string> out;
    for (const Line& line : lines_)
      if (line.level >= atLeast) out.push_back(line.message);
    return out;
  }
  size_t Count(Log::Level level) const {
    size_t n = 0;
    for (const Line& line : lines_) n += line.level == level;
    return n;
  }
  // Whether a message at `atLeast` or above contains `text`.
  bool Mentions(std::string_view text, Log::Level atLeast = Log::Level::Debug) const {
    for (const Line& line : lines_)
      if (line.level >= atLeast && line.message.find(text) != std::string::npos) return true;
    return false;
  }

  void Clear() { lines_.clear(); }

 private:
  std::vector<Line> lines_;
  Log::Sink previous_;
};

}  // namespace lf::test
