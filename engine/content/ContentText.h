#pragma once
// ContentText: the wording of content problems, so every check says "expected X, found Y" the
// same way and shows a bad value without dumping a huge or deeply nested one.
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Json.h"

namespace lf {

// "expected <what>, found <found>"
std::string Expected(std::string_view what, std::string_view found);
// A short description of a value as the designer wrote it: "\"fast\"", "2.5", "[1, 2]",
// "a list of 7 values", "an object".
std::string Describe(const Json& value);
// The text in double quotes; a long one shortened, with its length: "abc..." (5000 characters).
std::string Quoted(std::string_view text);
// "a list whose item [2] is \"x\"": names the item of `list` that is wrong.
std::string DescribeListItem(const Json& list, size_t index);
// "a, b, c" or "a, b, ... (12 more)".
std::string ListNames(const std::vector<std::string>& names, size_t max = 12);
// " (did you mean \"speed\"?)" when one candidate is a near miss of `word`, else "".
std::string DidYouMean(std::string_view word, const std::vector<std::string>& candidates);

}  // namespace lf
