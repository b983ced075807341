#pragma once
// NestingScan: finds where a JSON text (with // and /* */ comments) opens more lists and objects
// inside one another than a limit allows, by counting brackets outside strings and comments.
// It reads the text once without recursion, so it is safe on any input; it does not check the
// syntax, which the parser does afterwards.
#include <cstddef>
#include <optional>
#include <string_view>

namespace lf {

struct TextPlace {
  size_t line = 1;    // from 1
  size_t column = 1;  // from 1, in bytes
};

// The place of the first '[' or '{' that opens level `limit + 1`; nothing when none does.
std::optional<TextPlace> FindNestingPast(std::string_view text, int limit);

}  // namespace lf
