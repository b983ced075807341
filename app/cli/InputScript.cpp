#include "app/cli/InputScript.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace lf {
namespace {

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
    uint64_t frame = 0;
    auto [end, ec] = std::from_chars(frameWord.data(), frameWord.data() + frameWord.size(), frame);
    if (ec != std::errc() || end != frameWord.data() + frameWord.size())
      return fail("expected a frame number from 0 to " + std::to_string(UINT64_MAX) + ", found '" + frameWord + "'");
    if (frame < lastFrame) return fail("frames must not go back");
    lastFrame = frame;
    if (!(in >> verb)) return fail("expected down, move, up or click after the frame");
    ScriptAction action{ScriptAction::Kind::Move, frame, {}, {}, number};
    if (verb == "click") {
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
    out.actions.push_back(std::move(action));
  }
  return true;
}

bool InputScript::Load(const std::string& path, InputScript& out, std::string& error) {
  std::error_code ec;
  auto type = std::filesystem::status(path, ec).type();
  if (type == std::filesystem::file_type::not_found) {
    error = "cannot read input script " + path + ": there is no such file";
    return false;
  }
  // A folder opens like a file and reads as nothing: a run without its script.
  if (type == std::filesystem::file_type::directory) {
    error = "cannot read input script " + path + ": it is a folder";
    return false;
  }
  std::ifstream file(path);
  std::stringstream text;
  if (!file || !(text << file.rdbuf())) {
    error = "cannot read input script " + path;
    return false;
  }
  if (!Parse(text.str(), out, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

}  // namespace lf
