#pragma once
// EventTrace: writes every bus broadcast to a file, one JSON object per line, in broadcast
// order (a nested broadcast comes after the one whose handler made it):
//
//   {"frame": 12, "event": "PlayerCheckpointCrossEvent", "Section": 0}
//
// Payload fields keep their names. A reference is the path of its target's scene object
// ("Road/Chunk 7/Enemy"; for a component, its object's path) or null when unset or destroyed;
// booleans and numbers are JSON values, floats with enough digits to read back the same float;
// enumerations by value name. Each line is flushed at once, so a run that crashes still leaves
// every line written before the crash.
#include <cstdio>
#include <memory>
#include <string>

#include "game/core/EventManager.h"

namespace lf {

class EventTrace final : public EventManager::Observer {
 public:
  // Creates or truncates `path`. Null, with `error` set, when the file cannot be opened.
  static std::unique_ptr<EventTrace> Create(const std::string& path, std::string& error);
  // Create, then Install.
  static std::unique_ptr<EventTrace> Start(const std::string& path, std::string& error);

  // Adds the trace to the current runtime's bus observers (again: it leaves the bus it was on).
  void Install();

  // Leaves the bus's observers and closes the file.
  ~EventTrace() override;
  EventTrace(const EventTrace&) = delete;
  EventTrace& operator=(const EventTrace&) = delete;

  void OnBroadcast(const GameEvent& evt) override;
  // True once a line could not be written; the lines after it are not traced.
  bool Failed() const { return writeFailed_; }

  // The line written for `evt` at `frame`, without the newline.
  static void FormatLine(const GameEvent& evt, uint64_t frame, std::string& out);

 private:
  explicit EventTrace(std::FILE* file) : file_(file) {}

  std::FILE* file_;
  std::string line_;  // reused so steady tracing does not allocate per line
  bool writeFailed_ = false;
  Connection observing_;
};

}  // namespace lf
