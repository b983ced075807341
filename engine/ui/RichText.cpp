/*
 * Turns marked-up text into styled runs in one pass from left to right. A recognised tag changes
 * the parser's colour stack, size stack or bold depth and leaves no text; everything else is
 * appended in the style those three give at that moment. ParseSize and ParseColor check a tag's
 * value before it is pushed, so a refused value leaves the state alone and the tag shows as text.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/math/FloatChars.h"

namespace lf {
namespace {

struct NamedColor {
  const char* name;
  Vec4 value;
};

constexpr NamedColor kNamedColors[] = {
    {"white", {1.0f, 1.0f, 1.0f, 1.0f}},   {"black", {0.0f, 0.0f, 0.0f, 1.0f}},
    {"red", {1.0f, 0.0f, 0.0f, 1.0f}},     {"green", {0.0f, 0.5f, 0.0f, 1.0f}},
    {"blue", {0.0f, 0.0f, 1.0f, 1.0f}},    {"yellow", {1.0f, 0.92f, 0.016f, 1.0f}},
    {"orange", {1.0f, 0.65f, 0.0f, 1.0f}}, {"cyan", {0.0f, 1.0f, 1.0f, 1.0f}},
    {"magenta", {1.0f, 0.0f, 1.0f, 1.0f}}, {"purple", {0.5f, 0.0f, 0.5f, 1.0f}},
    {"grey", {0.5f, 0.5f, 0.5f, 1.0f}},    {"gray", {0.5f, 0.5f, 0.5f, 1.0f}},
    {"lime", {0.0f, 1.0f, 0.0f, 1.0f}},    {"brown", {0.65f, 0.16f, 0.16f, 1.0f}},
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // tolower is undefined for negative values, which a plain char can hold for non-ASCII
           // bytes, hence the casts.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Sizes outside this range are refused: they cannot be drawn and usually mean a typo.
constexpr float kMinSize = 1.0f;
constexpr float kMaxSize = 512.0f;

// The whole text must be a number, so 12px is refused. A percentage is resolved before the range
// check: 150% inside 32 gives 48, while 10% inside 8 gives 0.8 and fails.
bool ParseSize(std::string_view text, float enclosing, float& out) {
  bool percent = !text.empty() && text.back() == '%';
  if (percent) text.remove_suffix(1);
  if (text.empty()) return false;
  float value = 0.0f;
  auto [end, ec] = FromChars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return false;
  if (percent) value = enclosing * value / 100.0f;
  if (value < kMinSize || value > kMaxSize) return false;
  out = value;
  return true;
}

class Parser {
 public:
  explicit Parser(const TextStyle& base) : base_(base) {}

  std::vector<TextRun> Run(std::string_view markup) {
    size_t i = 0;
    while (i < markup.size()) {
      if (markup[i] == '<') {
        size_t close = markup.find('>', i + 1);
        // When the tag is refused, only the opening bracket becomes text and scanning resumes at
        // the next character, so a real tag that follows a stray bracket is still found.
        if (close != std::string_view::npos && Tag(markup.substr(i + 1, close - i - 1))) {
          i = close + 1;
          continue;
        }
      }
      Append(markup.substr(i, 1));
      ++i;
    }
    return std::move(runs_);
  }

 private:
  TextStyle Current() const {
    TextStyle s = base_;
    if (!colors_.empty()) s.color = colors_.back();
    if (!sizes_.empty()) s.size = sizes_.back();
    // Tags can add bold but cannot take it away from a base style that has it.
    s.bold = base_.bold || bold_ > 0;
    return s;
  }

  void Append(std::string_view text) {
    TextStyle style = Current();
    // Styles are compared only when text arrives, so a tag pair with nothing inside leaves no run
    // and the text around it joins up.
    if (!runs_.empty() && runs_.back().style == style)
      runs_.back().text.append(text);
    else
      runs_.push_back({std::string(text), style});
  }

  // Applies a tag's content (between < and >); false if it is not a tag we know.
  bool Tag(std::string_view tag) {
    if (tag == "b") return ++bold_, true;
    if (tag == "/b") return bold_ > 0 ? (--bold_, true) : false;
    if (tag == "/color") return Pop(colors_);
    if (tag == "/size") return Pop(sizes_);
    if (tag.starts_with("color=")) {
      Vec4 c;
      if (!ParseColor(tag.substr(6), c)) return false;
      colors_.push_back(c);
      return true;
    }
    if (tag.starts_with("size=")) {
      float size = 0.0f;
      // The size in force is the reference, so nested percentages compound: from a base of 32,
      // 150% gives 48 and 50% inside that gives 24.
      if (!ParseSize(tag.substr(5), Current().size, size)) return false;
      sizes_.push_back(size);
      return true;
    }
    return false;
  }

  template <class T>
  static bool Pop(std::vector<T>& stack) {
    if (stack.empty()) return false;
    stack.pop_back();
    return true;
  }

  TextStyle base_;
  std::vector<Vec4> colors_;
  std::vector<float> sizes_;
  int bold_ = 0;
  std::vector<TextRun> runs_;
};

}  // namespace

bool ParseColor(std::string_view text, Vec4& out) {
  if (!text.empty() && text.front() == '"' && text.size() >= 2 && text.back() == '"') text = text.substr(1, text.size() - 2);
  if (text.empty()) return false;
  if (text[0] != '#') {
    for (const NamedColor& named : kNamedColors)
      if (EqualsIgnoreCase(text, named.name)) return out = named.value, true;
    return false;
  }
  std::string_view hex = text.substr(1);
  int digits[8];
  // Stops at eight digits to stay inside the array; longer input is refused by the length checks
  // below.
  for (size_t i = 0; i < hex.size() && i < 8; ++i)
    if ((digits[i] = HexDigit(hex[i])) < 0) return false;
  if (hex.size() == 3) {
    // Times 17 repeats a hex digit: 8 becomes 0x88, which is 136.
    out = Vec4(digits[0] * 17, digits[1] * 17, digits[2] * 17, 255.0f) / 255.0f;
    return true;
  }
  if (hex.size() == 6 || hex.size() == 8) {
    float a = hex.size() == 8 ? static_cast<float>(digits[6] * 16 + digits[7]) : 255.0f;
    out = Vec4(digits[0] * 16 + digits[1], digits[2] * 16 + digits[3], digits[4] * 16 + digits[5], a) / 255.0f;
    return true;
  }
  return false;
}

std::vector<TextRun> ParseRichText(std::string_view markup, const TextStyle& base) {
  return Parser(base).Run(markup);
}

}  // namespace lf
