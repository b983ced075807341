/*
 * Reads a script of pointer actions from text, one action per line: a frame number, a verb, then
 * coordinates or a button name. Load takes the whole file and hands it to Parse, which stops at
 * the first bad line and names its number; Load puts the path in front. Actions keep the order of
 * the text.
 */
#include "app/InputScript.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace lf {
namespace {

// The whole word must be a finite number: "12.5" passes, while "12px", "nan" and "inf" are
// refused.
bool ReadCoordinate(std::istringstream& in, float& out) {
  std::string word;
  if (!(in >> word)) return false;
  char* end = nullptr;
  double v = std::strtod(word.c_str(), &end);
  if (end != word.c_str() + word.size() || !std::isfinite(v)) return false;
  out = static_cast<float>(v);
  return true;
}

}  // namespace

bool InputScript::Parse(const std::string& text, InputScript& out, std::string& error) {
  std::istringstream lines(text);
  std::string line;
  uint64_t lastFrame = 0;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream in(line);
    std::string frameWord, verb;
    if (!(in >> frameWord)) continue;  // blank or comment
    auto fail = [&](const std::string& what) {
      error = "line " + std::to_string(number) + ": " + what;
      return false;
    };
    char* end = nullptr;
    unsigned long long frame = std::strtoull(frameWord.c_str(), &end, 10);
    // strtoull would accept "-1" and wrap it to a huge frame, so the sign is refused by hand; the
    // end check refuses "12a".
    if (frameWord[0] == '-' || end != frameWord.c_str() + frameWord.size()) return fail("expected a frame number, found '" + frameWord + "'");
    // Equal frames are allowed, so several actions can share one frame.
    if (frame < lastFrame) return fail("frames must not go back");
    lastFrame = frame;
    if (!(in >> verb)) return fail("expected down, move, up or click after the frame");
    ScriptAction action{ScriptAction::Kind::Move, frame, {}, {}};
    if (verb == "click") {
      // The name is the rest of the line, so "7 click Play Again" targets "Play Again"; trailing
      // blanks and a carriage return are cut.
      std::getline(in >> std::ws, action.target);
      while (!action.target.empty() && std::isspace(static_cast<unsigned char>(action.target.back()))) action.target.pop_back();
      if (action.target.empty()) return fail("expected a button name after click");
      action.kind = ScriptAction::Kind::Click;
    } else {
      if (verb == "down")
        action.kind = ScriptAction::Kind::Down;
      else if (verb == "move")
        action.kind = ScriptAction::Kind::Move;
      else if (verb == "up")
        action.kind = ScriptAction::Kind::Up;
      else
        return fail("expected down, move, up or click, found '" + verb + "'");
      if (!ReadCoordinate(in, action.position.x) || !ReadCoordinate(in, action.position.y))
        return fail("expected x and y screen pixels after " + verb);
      std::string extra;
      if (in >> extra) return fail("unexpected '" + extra + "' at the end");
    }
    // Appended as read: after a failure, out still holds the actions of the earlier lines.
    out.actions.push_back(std::move(action));
  }
  return true;
}

bool InputScript::Load(const std::string& path, InputScript& out, std::string& error) {
  std::ifstream file(path);
  if (!file) {
    error = "cannot read input script " + path;
    return false;
  }
  std::stringstream text;
  text << file.rdbuf();
  if (!Parse(text.str(), out, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

}  // namespace lf
