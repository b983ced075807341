#include "app/cli/InputScript.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <sstream>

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

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// What `mode` is, for a file that is not a regular one.
const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a pipe, not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a regular file";
  if (S_ISSOCK(mode)) return "a socket, not a regular file";
  return "not a regular file";
}

std::string TooLarge() {
  return "it holds more than " + std::to_string(InputScript::kMaxFileBytes >> 20) + " MiB, the most a script may hold";
}

// The bytes of the regular file at `path`, at most kMaxFileBytes of them. Opened without
// waiting, so that a pipe is refused at once instead of waiting for a writer.
bool ReadRegularFile(const std::string& path, std::string& text, std::string& why) {
  FileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (file.get() < 0) {
    why = errno == ENOENT ? "there is no such file" : std::strerror(errno);
    return false;
  }
  struct stat info {};
  if (fstat(file.get(), &info) != 0) {
    why = std::strerror(errno);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    why = std::string("it is ") + KindOf(info.st_mode);
    return false;
  }
  if (static_cast<uintmax_t>(info.st_size) > InputScript::kMaxFileBytes) {
    why = TooLarge();
    return false;
  }
  // Read to the end, not to the size seen: a file that grows meanwhile is still bounded.
  text.clear();
  char buffer[65536];
  for (;;) {
    ssize_t got = read(file.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      why = std::strerror(errno);
      return false;
    }
    if (got == 0) return true;
    if (text.size() + static_cast<size_t>(got) > InputScript::kMaxFileBytes) {
      why = TooLarge();
      return false;
    }
    text.append(buffer, static_cast<size_t>(got));
  }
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
