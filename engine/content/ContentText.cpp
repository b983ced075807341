/*
 * Builds the phrases that content problems are made of: descriptions of JSON values, quoted
 * strings, lists of names and spelling hints. Describe sends strings through Quoted, which
 * shortens and escapes them, and DidYouMean ranks its candidates by EditDistance. The functions
 * share no state.
 */
#include "engine/content/ContentText.h"

#include <algorithm>

#include "engine/content/ShortText.h"

namespace lf {
namespace {

// Levenshtein distance in one row instead of a table: after pass i, row[j] is the cost of turning
// the first i bytes of `a` into the first j of `b`. "sped" to "speed" costs 1. The time grows with
// the product of both lengths.
size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      // Saved before it is overwritten, because the next column needs it as its diagonal.
      size_t up = row[j];
      size_t same = diagonal + (a[i - 1] == b[j - 1] ? 0 : 1);
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, same});
      diagonal = up;
    }
  }
  return row[b.size()];
}

bool IsScalar(const Json& v) { return !v.is_array() && !v.is_object(); }

}  // namespace

std::string Expected(std::string_view what, std::string_view found) {
  std::string text = "expected ";
  text += what;
  text += ", found ";
  text += found;
  return text;
}

std::string Quoted(std::string_view text) {
  std::string_view shownPart = ShownPart(text);
  bool cut = shownPart.size() < text.size();
  std::string shown(shownPart);
  // Added before quoting so the dots land inside the quotes; the length follows outside them.
  if (cut) shown += "...";
  // Escapes quotes and control characters the way the file itself would.
  std::string quoted = Json(shown).dump(-1, ' ', false, Json::error_handler_t::replace);
  if (cut) quoted += " (" + std::to_string(CharacterCount(text)) + " characters)";
  return quoted;
}

std::string DescribeListItem(const Json& list, size_t index) {
  return "a list whose item [" + std::to_string(index) + "] is " + Describe(list[index]);
}

std::string Describe(const Json& value) {
  if (value.is_string()) return Quoted(value.get_ref<const std::string&>());
  if (value.is_object()) return value.empty() ? "an empty object" : "an object";
  if (value.is_array()) {
    if (value.empty()) return "an empty list";
    // A nested list or object rules out the spelled-out form, so the recursion below goes one
    // level deep: [1, [2]] becomes "a list of 2 values".
    bool small = value.size() <= 4 && std::all_of(value.begin(), value.end(), IsScalar);
    if (!small) return "a list of " + std::to_string(value.size()) + " values";
    std::string text = "[";
    for (size_t i = 0; i < value.size(); ++i) text += (i ? ", " : "") + Describe(value[i]);
    return text + "]";
  }
  if (value.is_discarded()) return "nothing";
  return value.dump();
}

std::string ListNames(const std::vector<std::string>& names, size_t max) {
  if (names.empty()) return "none";
  std::string text;
  size_t shown = std::min(names.size(), max);
  for (size_t i = 0; i < shown; ++i) text += (i ? ", " : "") + Shortened(names[i]);
  // With 15 names and a max of 12, this adds ", ... (3 more)".
  if (names.size() > shown) text += ", ... (" + std::to_string(names.size() - shown) + " more)";
  return text;
}

std::string DidYouMean(std::string_view word, const std::vector<std::string>& candidates) {
  constexpr size_t kLongest = 64;  // longer words are not typos of a name
  if (word.empty() || word.size() > kLongest) return "";
  const std::string* best = nullptr;
  size_t bestDistance = 0;
  for (const std::string& c : candidates) {
    if (c.size() > kLongest) continue;
    size_t d = EditDistance(word, c);
    // On a tie the earlier candidate stays.
    if (!best || d < bestDistance) {
      best = &c;
      bestDistance = d;
    }
  }
  // A third of the word may be wrong, and at least one letter.
  size_t allowed = std::max<size_t>(1, word.size() / 3);
  // Four letters allow one edit and nine allow three. Distance 0 means the word is itself a
  // candidate, so a hint would only repeat it.
  if (!best || bestDistance == 0 || bestDistance > allowed) return "";
  return " (did you mean " + Quoted(*best) + "?)";
}

}  // namespace lf
