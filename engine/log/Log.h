#pragma once
// Log: the engine's debug log. One line per call, "[level] message", to standard error, or to
// a sink that a test or tool installs. Messages are printf-style; the compiler checks the
// arguments against the format. Any thread may log: lines never interleave, and the sink is
// called by one thread at a time.
#include <cstddef>
#include <functional>
#include <string_view>

namespace lf {

class Log {
 public:
  enum class Level { Debug, Info, Warning, Error };
  // Receives each message without the level prefix and without a trailing newline.
  using Sink = std::function<void(Level, std::string_view)>;

  // A longer message is cut to this many bytes (never inside a UTF-8 letter) and ends with its
  // full length, so one call never writes a line too long to read.
  static constexpr size_t kMaxMessageBytes = 16384;

  Log() = delete;

  static void Debug(const char* format, ...) __attribute__((format(printf, 1, 2)));
  static void Info(const char* format, ...) __attribute__((format(printf, 1, 2)));
  static void Warning(const char* format, ...) __attribute__((format(printf, 1, 2)));
  static void Error(const char* format, ...) __attribute__((format(printf, 1, 2)));

  // Messages below this level are dropped before any formatting. Default: Debug (all).
  static void SetMinLevel(Level level);
  static Level MinLevel();

  // Replaces where lines go and returns the previous sink; an empty sink restores standard
  // error.
  static Sink SetSink(Sink sink);

  // "debug", "info", "warning" or "error".
  static std::string_view LevelName(Level level);
};

}  // namespace lf
