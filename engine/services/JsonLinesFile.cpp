/*
 * Formats a JSON value as one line of text and appends it to a file, on the calling thread or
 * through a BackgroundWriter. Both routes format on the caller's thread and end in AppendText(),
 * which opens and closes the file for each line. Copies of a JsonLinesFile share the failing_
 * flag, which Failed() raises and the next successful write lowers.
 */
#include "engine/services/JsonLinesFile.h"

#include <cstdio>
#include <exception>
#include <string>

#include "engine/log/Log.h"

namespace lf {
namespace {

// Strings from the game could hold bytes that are not UTF-8; a replacement letter keeps the
// line valid JSON instead of losing it.
std::string Scalar(const JsonLinesFile::Line& value) {
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Walks objects and arrays itself because dump() without indentation puts no spaces after
// separators. For example, {"a":[1,2],"b":{}} comes out as {"a": [1, 2], "b": {}}.
void FormatInto(const JsonLinesFile::Line& value, std::string& out) {
  if (value.is_object()) {
    out += '{';
    const char* separator = "";
    for (const auto& [key, item] : value.items()) {
      out += separator;
      // Passing the key through Scalar() gives it the same quotes, escapes and UTF-8 replacement
      // as a string value.
      out += Scalar(JsonLinesFile::Line(key));
      out += ": ";
      FormatInto(item, out);
      separator = ", ";
    }
    out += '}';
  } else if (value.is_array()) {
    out += '[';
    const char* separator = "";
    for (const auto& item : value) {
      out += separator;
      FormatInto(item, out);
      separator = ", ";
    }
    out += ']';
  } else {
    out += Scalar(value);
  }
}

}  // namespace

std::string JsonLinesFile::Format(const Line& line) {
  std::string out;
  FormatInto(line, out);
  return out;
}

bool JsonLinesFile::Append(const Line& line) noexcept {
  try {
    // Line breaks inside strings are escaped by dump(), so this newline is the only one in the
    // record.
    return AppendText(Format(line) + '\n');
  } catch (const std::exception& e) {
    Log::Warning("JsonLinesFile: a line for %s was dropped: %s", path_.c_str(), e.what());
  } catch (...) {
    Log::Warning("JsonLinesFile: a line for %s was dropped", path_.c_str());
  }
  return false;
}

void JsonLinesFile::AppendLater(const Line& line, BackgroundWriter& writer) noexcept {
  try {
    // The job owns a copy of this object and the finished text, so neither the caller's line nor
    // this object has to outlive it.
    writer.Post([file = *this, text = Format(line) + '\n'] { file.AppendText(text); });
  } catch (const std::exception& e) {
    Log::Warning("JsonLinesFile: a line for %s was dropped: %s", path_.c_str(), e.what());
  }
}

bool JsonLinesFile::AppendText(const std::string& text) const noexcept {
  try {
    std::FILE* file = std::fopen(path_.c_str(), "ab");
    if (file == nullptr) return Failed("the file cannot be opened to append");
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    written = std::fflush(file) == 0 && written;
    // fclose comes first in the expression so that the file is closed even after a failed write.
    written = std::fclose(file) == 0 && written;
    if (!written) return Failed("writing failed");
    failing_->store(false);
    return true;
  } catch (const std::exception& e) {
    return Failed(e.what());
  } catch (...) {
    return Failed("unknown error");
  }
}

bool JsonLinesFile::Failed(const char* reason) const noexcept {
  // Later failures in the same run say nothing new.
  if (!failing_->exchange(true))
    Log::Warning("JsonLinesFile: a line for %s was dropped (%s); later lines that fail too are not said", path_.c_str(),
                 reason);
  return false;
}

}  // namespace lf
