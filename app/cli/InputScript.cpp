#include "app/cli/InputScript.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <sstream>
#include <utility>

#include "engine/io/BoundedFile.h"

namespace lf {
namespace {

bool ReadCoordinate(std::istringstream& in, float& out) {
  std::string word;
  if (!(in >> word)) return false;
  char* end = nullptr;
  double v = std::strtod(word.c_str(), &end);
  // Checked as the float it becomes: past float's range it would turn infinite, and a drag
  // from one infinity to another is NaN.
  if (end != word.c_str() + word.size() || !std::isfinite(v) || std::fabs(v) > FLT_MAX) return false;
  out = static_cast<float>(v);
  return true;
}

// Tabs and the CR of a CRLF line are spacing; any other control byte means the file is not text.
int FirstControlByte(const std::string& line) {
  for (unsigned char c : line)
    if ((c < 0x20 && c != '\t' && c != '\r') || c == 0x7f) return c;
  return -1;
}

// A word of the script in single quotes for a message: bytes outside printable ASCII become '?'
// and a long word is cut, so a line of junk shows as a short readable excerpt.
std::string Excerpt(const std::string& word) {
  constexpr size_t kShown = 40;
  std::string shown = "'";
  for (size_t i = 0; i < word.size() && i < kShown; ++i) {
    unsigned char c = static_cast<unsigned char>(word[i]);
    shown += c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '?';
  }
  shown += word.size() > kShown ? "'... (" + std::to_string(word.size()) + " bytes)" : "'";
  return shown;
}

std::string Hex(int byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", byte);
  return text;
}

std::string TooLarge() {
  return "it holds more than " + std::to_string(InputScript::kMaxFileBytes >> 20) + " MiB, the most a script may hold";
}

// The bytes of the regular file at `path`, at most kMaxFileBytes of them.
bool ReadRegularFile(const std::string& path, std::string& text, std::string& why) {
  BoundedFile file = BoundedFile::Read(path, InputScript::kMaxFileBytes);
  switch (file.status) {
    case BoundedFile::Status::Read: text = std::move(file.text); return true;
    case BoundedFile::Status::Missing: why = "there is no such file"; return false;
    case BoundedFile::Status::Unopenable:
    case BoundedFile::Status::ReadFailed: why = std::strerror(file.error); return false;
    case BoundedFile::Status::NotRegular: why = std::string("it is ") + BoundedFile::KindOf(file.mode); return false;
    case BoundedFile::Status::TooLarge: why = TooLarge(); return false;
  }
  return false;
}

}  // namespace

bool InputScript::Parse(const std::string& text, InputScript& out, std::string& error) {
  std::istringstream lines(text);
  std::string line;
  uint64_t lastFrame = 0;
  for (int number = 1; std::getline(lines, line); ++number) {
    auto fail = [&](const std::string& what) {
      error = "line " + std::to_string(number) + ": " + what;
      return false;
    };
    if (line.size() > kMaxLineBytes) return fail("longer than " + std::to_string(kMaxLineBytes) + " bytes");
    if (int byte = FirstControlByte(line); byte >= 0) return fail("holds the control byte " + Hex(byte) + ", not text");
    if (size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream in(line);
    std::string frameWord, verb;
    if (!(in >> frameWord)) continue;  // blank or comment
    uint64_t frame = 0;
    auto [end, ec] = std::from_chars(frameWord.data(), frameWord.data() + frameWord.size(), frame);
    if (ec != std::errc() || end != frameWord.data() + frameWord.size())
      return fail("expected a frame number from 0 to " + std::to_string(UINT64_MAX) + ", found " + Excerpt(frameWord));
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
        return fail("expected down, move, up or click, found " + Excerpt(verb));
      if (!ReadCoordinate(in, action.position.x) || !ReadCoordinate(in, action.position.y))
        return fail("expected x and y screen pixels within float's range after " + verb);
      std::string extra;
      if (in >> extra) return fail("unexpected " + Excerpt(extra) + " at the end");
    }
    out.actions.push_back(std::move(action));
  }
  return true;
}

bool InputScript::Load(const std::string& path, InputScript& out, std::string& error) {
  std::string text, why;
  if (!ReadRegularFile(path, text, why)) {
    error = "cannot read input script " + path + ": " + why;
    return false;
  }
  if (!Parse(text, out, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

}  // namespace lf
