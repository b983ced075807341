/*
 * Walks the text once as a small state machine, counting open brackets and tracking line and
 * column. Quotes and comment marks switch the state, so brackets inside strings or comments do not
 * count.
 */
#include "engine/content/NestingScan.h"

namespace lf {

std::optional<TextPlace> FindNestingPast(std::string_view text, int limit) {
  enum class State { Code, String, Escape, LineComment, BlockComment };
  State state = State::Code;
  int depth = 0;
  TextPlace place;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    char next = i + 1 < text.size() ? text[i + 1] : '\0';
    switch (state) {
      case State::Code:
        if (c == '"') {
          state = State::String;
        } else if (c == '/' && next == '/') {
          state = State::LineComment;
        } else if (c == '/' && next == '*') {
          state = State::BlockComment;
          ++i;
          ++place.column;
        } else if (c == '[' || c == '{') {
          if (++depth > limit) return place;
        } else if (c == ']' || c == '}') {
          --depth;
        }
        break;
      case State::String:
        if (c == '\\') state = State::Escape;
        else if (c == '"' || c == '\n') state = State::Code;  // a newline ends a broken string for the parser too
        break;
      case State::Escape:
        state = State::String;
        break;
      case State::LineComment:
        if (c == '\n') state = State::Code;
        break;
      case State::BlockComment:
        if (c == '*' && next == '/') {
          state = State::Code;
          ++i;
          ++place.column;
        }
        break;
    }
    if (c == '\n') {
      ++place.line;
      place.column = 1;
    } else {
      ++place.column;
    }
  }
  return std::nullopt;
}

}  // namespace lf
