#pragma once
// RichText: splits text with markup into runs of one style each. Tags:
//   <color=#rgb>, <color=#rrggbb>, <color=#rrggbbaa> or <color=red> ... </color>
//   <size=40> (pixels) or <size=150%> (of the enclosing size) ... </size>
//   <b> ... </b>
// Tags nest (each kind keeps its own stack) and an unclosed tag lasts to the end. Anything
// that is not a well-formed tag, including a closing tag with nothing open, stays as literal
// text, so a typo shows on screen instead of swallowing words.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Types.h"

namespace lf {

struct TextStyle {
  Vec4 color{1.0f};
  float size = 32.0f;  // pixels
  bool bold = false;
  bool operator==(const TextStyle&) const = default;
};

struct TextRun {
  std::string text;
  TextStyle style;
  bool operator==(const TextRun&) const = default;
};

// Runs in order; neighbours of equal style are merged and empty runs dropped.
std::vector<TextRun> ParseRichText(std::string_view markup, const TextStyle& base);

// "#rgb", "#rrggbb", "#rrggbbaa" or a colour name (white, black, red, green, blue, yellow,
// orange, cyan, magenta, purple, grey/gray, lime, brown); false if it is none of these.
bool ParseColor(std::string_view text, Vec4& out);

}  // namespace lf
