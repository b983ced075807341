#pragma once
// Floats to text and back, as std::to_chars and std::from_chars do them, on every standard
// library: where its library has the floating-point forms (__cpp_lib_to_chars) these are them;
// elsewhere (emscripten's libc++) portable versions write the very same characters, so that
// traces and content files compare byte for byte across platforms.
//
//   - ToChars: the shortest text that reads back as the value, ties to the nearest, fixed or
//     scientific notation whichever is shorter (fixed on a tie), as std::to_chars(first, last,
//     value) writes it.
//   - FromChars: the general format (no leading '+' or blanks, no hex), correctly rounded; on
//     a bad start nothing is read and the value stays as it was.
#include <charconv>

namespace lf {

std::to_chars_result ToChars(char* first, char* last, float value);
std::from_chars_result FromChars(const char* first, const char* last, float& value);
std::from_chars_result FromChars(const char* first, const char* last, double& value);

namespace detail {

// The portable versions, built everywhere so that a desktop test holds them to the library's.
std::to_chars_result PortableToChars(char* first, char* last, float value);
std::from_chars_result PortableFromChars(const char* first, const char* last, float& value);
std::from_chars_result PortableFromChars(const char* first, const char* last, double& value);

}  // namespace detail

}  // namespace lf
