#pragma once
// ShortText: a name or value of content cut short for a message, so a problem line stays
// readable whatever the designer (or a damaged file) wrote: the start of the text and its length.
#include <cstddef>
#include <string>
#include <string_view>

namespace lf {

// Characters (UTF-8 letters) of a name or value shown in a message.
inline constexpr size_t kMaxShownCharacters = 60;

// The characters of `text` in UTF-8 letters (bytes that do not continue a letter).
size_t CharacterCount(std::string_view text);
// `text` itself when it is short, else its first kMaxShownCharacters letters.
std::string_view ShownPart(std::string_view text);
// `text` when short; else its shown part, "..." and " (N characters)".
std::string Shortened(std::string_view text);

}  // namespace lf
