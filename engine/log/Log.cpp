/*
 * Formats printf-style messages and hands each to the installed sink, or to standard error when
 * there is none. The four level functions only collect their arguments for Write, which filters by
 * level, formats, shortens and then delivers. Formatting happens before the lock is taken, so
 * threads wait for each other only during delivery.
 */
#include "engine/log/Log.h"

#include <cstdarg>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <utility>

namespace lf {

namespace {

// The services' sender thread logs too; the lock keeps its lines whole and the sink single-entry.
struct LogState {
  // Atomic because Write reads it without the lock.
  std::atomic<Log::Level> minLevel = Log::Level::Debug;
  // Recursive so that a sink which logs on its own thread does not deadlock.
  std::recursive_mutex mutex;
  Log::Sink sink;
};

// Built on first use, so logging also works while other static objects are being initialised.
LogState& State() {
  static LogState state;
  return state;
}

void WriteToStderr(Log::Level level, std::string_view message) {
  std::string line;
  // The longest level name, "warning", adds 11 bytes with brackets, space and newline, so 12
  // avoids a second allocation.
  line.reserve(message.size() + 12);
  line.append("[").append(Log::LevelName(level)).append("] ").append(message).append("\n");
  // Standard error is unbuffered: one write per line keeps lines whole when several processes
  // share the stream.
  std::fwrite(line.data(), 1, line.size(), stderr);
}

void Write(Log::Level level, const char* format, std::va_list args) {
  LogState& state = State();
  if (level < state.minLevel) return;

  // Formatting uses up a va_list, so the measuring pass works on a copy and args stays fresh for
  // the real one.
  std::va_list measure;
  va_copy(measure, args);
  int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);

  std::string message;
  if (length < 0) {
    // Only an invalid multibyte sequence gets here; say so rather than drop the line.
    message = std::string("<unformattable message: ") + format + ">";
  } else {
    message.resize(static_cast<size_t>(length));
    // The extra byte is the terminator, which lands on the string's own.
    std::vsnprintf(message.data(), message.size() + 1, format, args);
  }

  if (message.size() > Log::kMaxMessageBytes) {
    size_t cut = Log::kMaxMessageBytes;
    while (cut > 0 && (static_cast<unsigned char>(message[cut]) & 0xC0) == 0x80) --cut;  // not inside a letter
    // Taken before the resize, so the note gives the full length; the note itself comes on top of
    // the limit.
    std::string total = std::to_string(message.size());
    message.resize(cut);
    message += "... (" + total + " bytes in all)";
  }

  std::lock_guard lock(state.mutex);
  if (state.sink) {
    state.sink(level, message);
  } else {
    WriteToStderr(level, message);
  }
}

}  // namespace

void Log::Debug(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  Write(Level::Debug, format, args);
  va_end(args);
}

void Log::Info(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  Write(Level::Info, format, args);
  va_end(args);
}

void Log::Warning(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  Write(Level::Warning, format, args);
  va_end(args);
}

void Log::Error(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  Write(Level::Error, format, args);
  va_end(args);
}

void Log::SetMinLevel(Level level) { State().minLevel = level; }

Log::Level Log::MinLevel() { return State().minLevel; }

Log::Sink Log::SetSink(Sink sink) {
  // Waits for a delivery on another thread to finish, so no other thread is still inside the old
  // sink when the caller gets it back.
  std::lock_guard lock(State().mutex);
  Sink previous = std::move(State().sink);
  State().sink = std::move(sink);
  return previous;
}

std::string_view Log::LevelName(Level level) {
  switch (level) {
    case Level::Debug: return "debug";
    case Level::Info: return "info";
    case Level::Warning: return "warning";
    case Level::Error: return "error";
  }
  return "unknown";
}

}  // namespace lf
