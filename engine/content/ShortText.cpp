/*
 * Measures and cuts UTF-8 text by the first byte of each letter, so a cut never falls inside one.
 */
#include "engine/content/ShortText.h"

namespace lf {
namespace {

bool ContinuesALetter(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

size_t CharacterCount(std::string_view text) {
  size_t count = 0;
  for (char c : text)
    if (!ContinuesALetter(c)) ++count;
  return count;
}

std::string_view ShownPart(std::string_view text) {
  size_t letters = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (ContinuesALetter(text[i])) continue;
    // The count is compared before it grows: text of exactly 60 letters comes back whole, and a
    // 61st letter's first byte is the cut.
    if (letters++ == kMaxShownCharacters) return text.substr(0, i);
  }
  return text;
}

std::string Shortened(std::string_view text) {
  std::string_view shown = ShownPart(text);
  if (shown.size() == text.size()) return std::string(text);
  return std::string(shown) + "... (" + std::to_string(CharacterCount(text)) + " characters)";
}

}  // namespace lf
