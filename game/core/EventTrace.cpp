/*
 * Turns each event on the bus into one line of JSON and writes it to an open file. OnBroadcast has
 * FormatLine build the line in a reused buffer, then writes and flushes it. FormatLine puts down
 * the frame and event name itself, then the event's VisitPayload drives a JsonFieldWriter that
 * appends the payload to the same string. A trace from Create sees nothing until Install connects
 * it to the bus.
 */
#include "game/core/EventTrace.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/log/Log.h"
#include "engine/math/FloatChars.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/core/OutputFile.h"

namespace lf {
namespace {

void AppendEscaped(std::string& out, const char* text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (const char* p = text; *p; ++p) {
    // Where char is signed, a byte from 0x80 up would be negative without this cast and take the
    // control-character branch with a bad index.
    const auto c = static_cast<unsigned char>(*p);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 0xf];
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '"';
}

template <class N>
void AppendNumber(std::string& out, N value) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  (void)ec;  // 32 characters hold any int or uint64
  out.append(buf, end);
}

// A float argument picks this overload, because a non-template wins over an equally good template.
void AppendNumber(std::string& out, float value) {
  char buf[32];
  out.append(buf, ToChars(buf, buf + sizeof buf, value).ptr);
}

// The scene object a reference stands for: the object itself, or a component's object.
const GameObject* ReferencedObject(ObjectId id) {
  // A null target fails both casts and ends as null.
  Object* target = Object::Find(id);
  if (auto* object = dynamic_cast<GameObject*>(target)) return object;
  if (auto* component = dynamic_cast<Component*>(target)) return &component->gameObject();
  return nullptr;
}

// Every field begins with a comma, which is valid only because FormatLine has already written
// "frame" and "event".
class JsonFieldWriter final : public EventPayloadVisitor {
 public:
  explicit JsonFieldWriter(std::string& out) : out_(out) {}

  void Visit(const char* name, bool value) override { Key(name) += value ? "true" : "false"; }
  void Visit(const char* name, int value) override { AppendNumber(Key(name), value); }
  void Visit(const char* name, float value) override {
    // JSON has no NaN or infinity.
    if (std::isfinite(value))
      AppendNumber(Key(name), value);
    else
      Key(name) += "null";
  }
  void VisitRef(const char* name, ObjectId target) override {
    const GameObject* object = ReferencedObject(target);
    if (object)
      AppendEscaped(Key(name), object->Path().c_str());
    else
      Key(name) += "null";
  }
  void VisitEnum(const char* name, int value, std::span<const char* const> names) override {
    // A value outside the declared names still shows what it was.
    if (value >= 0 && static_cast<size_t>(value) < names.size())
      AppendEscaped(Key(name), names[static_cast<size_t>(value)]);
    else
      AppendNumber(Key(name), value);
  }

 private:
  // Returns the output string so that the caller appends the value right after the key: Section 2
  // gives `, "Section": 2`.
  std::string& Key(const char* name) {
    out_ += ", ";
    AppendEscaped(out_, name);
    out_ += ": ";
    return out_;
  }

  std::string& out_;
};

}  // namespace

std::unique_ptr<EventTrace> EventTrace::Create(const std::string& path, std::string& error) {
  std::FILE* file = OutputFile::Open(path, "trace", error);
  if (!file) return nullptr;
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<EventTrace>(new EventTrace(file));
}

std::unique_ptr<EventTrace> EventTrace::Start(const std::string& path, std::string& error) {
  std::unique_ptr<EventTrace> trace = Create(path, error);
  if (trace) trace->Install();
  return trace;
}

void EventTrace::Install() { observing_ = EventManager::AddObserver(*this); }

EventTrace::~EventTrace() {
  // Disconnecting first means no broadcast can reach a closed file.
  observing_.Disconnect();
  std::fclose(file_);
}

// Appends to `out` without clearing it; OnBroadcast empties its buffer beforehand.
void EventTrace::FormatLine(const GameEvent& evt, uint64_t frame, std::string& out) {
  out += "{\"frame\": ";
  AppendNumber(out, frame);
  out += ", \"event\": ";
  AppendEscaped(out, evt.EventName());
  JsonFieldWriter writer(out);
  evt.VisitPayload(writer);
  out += '}';
}

void EventTrace::OnBroadcast(const GameEvent& evt) {
  if (writeFailed_) return;
  line_.clear();
  FormatLine(evt, Time::FrameCount(), line_);
  line_ += '\n';
  // fwrite may only fill the stream's buffer, so a full disk can first show up in fflush.
  if (std::fwrite(line_.data(), 1, line_.size(), file_) != line_.size() || std::fflush(file_) != 0) {
    // Said once: a full disk would otherwise repeat it for every broadcast.
    writeFailed_ = true;
    Log::Error("EventTrace: writing the trace failed (%s); no further events are traced", std::strerror(errno));
  }
}

}  // namespace lf
