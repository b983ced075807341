/*
 * Splits the query at each '&' and each pair at its first '=', decodes both halves and hands the
 * value to the parser its key selects. A parser writes its result only on success, so a refused
 * value leaves the default, or what an earlier pair with the same key set, and adds one line to
 * the problems. Unknown keys are skipped without a message.
 */
#include "app/web/PageQuery.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace lf {
namespace {

// The same range as --dt.
constexpr float kMinDt = 0.0001f;
constexpr float kMaxDt = 1.0f;

// %XX and '+' as a browser writes them into a query.
std::string Decode(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size()) {
      int value = 0;
      auto [end, ec] = std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
      // Both characters must be used up: "%41" becomes "A", while "%4g" keeps its percent sign and
      // the loop goes on with the 4.
      if (ec == std::errc() && end == text.data() + i + 3) {
        out += static_cast<char>(value);
        i += 2;
      } else {
        out += text[i];
      }
    } else {
      out += text[i];
    }
  }
  return out;
}

// An empty value means on, so a bare "?autoplay" works.
bool ParseFlag(const std::string& value, bool& flag) {
  if (value == "1" || value == "true" || value.empty()) {
    flag = true;
    return true;
  }
  if (value == "0" || value == "false") {
    flag = false;
    return true;
  }
  return false;
}

bool ParseCount(const std::string& value, std::optional<uint64_t>& count) {
  uint64_t parsed = 0;
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), parsed);
  // For an unsigned type from_chars refuses a minus sign and reports overflow; the end check
  // refuses trailing text, as in "12x".
  if (ec != std::errc() || end != value.data() + value.size() || value.empty()) return false;
  count = parsed;
  return true;
}

bool ParseDt(const std::string& value, std::optional<float>& dt) {
  if (value.empty()) return false;
  char* end = nullptr;
  const double parsed = std::strtod(value.c_str(), &end);
  // NaN would pass both range comparisons, so isfinite has to refuse it.
  if (end != value.c_str() + value.size() || !std::isfinite(parsed) || parsed < kMinDt || parsed > kMaxDt) return false;
  dt = static_cast<float>(parsed);
  return true;
}

}  // namespace

PageQuery PageQuery::Parse(std::string_view query) {
  PageQuery page;
  if (!query.empty() && query.front() == '?') query.remove_prefix(1);
  while (!query.empty()) {
    const size_t amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    if (pair.empty()) continue;
    const size_t eq = pair.find('=');
    // Decoded only after the split, so an escaped '&' or '=' stays part of its key or value.
    const std::string key = Decode(pair.substr(0, eq));
    const std::string value = eq == std::string_view::npos ? "" : Decode(pair.substr(eq + 1));
    bool ok = true;
    if (key == "seed") {
      ok = ParseCount(value, page.seed);
    } else if (key == "autoplay") {
      ok = ParseFlag(value, page.autoplay);
    } else if (key == "trace") {
      ok = ParseFlag(value, page.trace);
    } else if (key == "verbose") {
      ok = ParseFlag(value, page.verbose);
    } else if (key == "dt") {
      ok = ParseDt(value, page.dt);
    } else if (key == "frames") {
      ok = ParseCount(value, page.frames);
    } else if (key == "headless") {
      ok = ParseFlag(value, page.headless);
    } else {
      continue;  // the page's own or a portal's parameters are none of the game's business
    }
    if (!ok) page.problems.push_back("PageQuery: " + key + "=" + value + " is not a usable value; left out");
  }
  return page;
}

}  // namespace lf
