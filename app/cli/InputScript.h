#pragma once
// InputScript: pointer actions and button clicks by frame, for repeatable headless runs.
// One action per line; '#' starts a comment:
//
//   10 down 270 800      # frame 10: the pointer goes down at (270, 800) screen pixels
//   11 move 300 800
//   14 up 300 800
//   30 click Restart Button   # presses the button of that name (or path) as a player would
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Types.h"

namespace lf {

struct ScriptAction {
  enum class Kind { Down, Move, Up, Click } kind;
  uint64_t frame;
  Vec2 position{0.0f};
  std::string target;  // for Click
  int line = 0;        // in the script, for messages
};

struct InputScript {
  // An hour of a pointer moving every frame takes about 5 MiB.
  static constexpr size_t kMaxFileBytes = size_t{8} << 20;
  static constexpr size_t kMaxLineBytes = 1024;

  std::vector<ScriptAction> actions;  // in file order; frames never go back

  // Parses `text`; on a bad line (too long, not text, or not an action) returns false with
  // "line N: ..." in `error`, which shows at most a short printable excerpt of the line.
  static bool Parse(const std::string& text, InputScript& out, std::string& error);
  // Reads a script file: a regular file of at most kMaxFileBytes. An empty one is a script
  // without actions. A missing file, a folder, a pipe, a device or a larger file is an error
  // with the path, given at once.
  static bool Load(const std::string& path, InputScript& out, std::string& error);
};

}  // namespace lf
