#include "engine/math/FloatChars.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace lf {

namespace {

template <class T>
std::from_chars_result Read(const char* first, const char* last, T& value) {
#if defined(__cpp_lib_to_chars)
  return std::from_chars(first, last, value);
#else
  return detail::PortableFromChars(first, last, value);
#endif
}

}  // namespace

std::to_chars_result ToChars(char* first, char* last, float value) {
#if defined(__cpp_lib_to_chars)
  return std::to_chars(first, last, value);
#else
  return detail::PortableToChars(first, last, value);
#endif
}

std::from_chars_result FromChars(const char* first, const char* last, float& value) { return Read(first, last, value); }
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return Read(first, last, value);
}

namespace {

// digits × 10^exponent, with count decimal digits in digits.
struct Decimal {
  uint32_t digits = 0;
  int count = 0;
  int exponent = 0;
};

uint32_t PowerOfTen(int n) {
  uint32_t p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

bool ReadsBackAs(const Decimal& d, float magnitude) {
  char text[32];
  std::snprintf(text, sizeof text, "%ue%d", d.digits, d.exponent);
  return std::strtof(text, nullptr) == magnitude;
}

// The correctly rounded decimal of `count` digits; printf is exact on both C libraries.
Decimal Rounded(float magnitude, int count) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*e", count - 1, static_cast<double>(magnitude));
  Decimal d{0, count, 0};
  const char* c = text;
  for (; *c != 'e'; ++c)
    if (*c != '.') d.digits = d.digits * 10 + static_cast<uint32_t>(*c - '0');
  d.exponent = std::atoi(c + 1) - (count - 1);
  return d;
}

// The neighbours of d on the grid of its digit count, across a power of ten where need be.
Decimal Above(Decimal d) {
  if (++d.digits == PowerOfTen(d.count)) d = {PowerOfTen(d.count - 1), d.count, d.exponent + 1};
  return d;
}
Decimal Below(Decimal d) {
  if (d.digits == PowerOfTen(d.count - 1)) return {PowerOfTen(d.count) - 1, d.count, d.exponent - 1};
  --d.digits;
  return d;
}

// The shortest decimal that reads back as the magnitude, nearest to it among those as short.
// The correctly rounded one of each length is nearest; when it falls just outside the
// magnitude's interval (whose halves differ at a power of two), the only other candidate of
// that length is its neighbour across the magnitude. Nine digits always read back.
Decimal ShortestDecimal(float magnitude) {
  for (int count = 1; count < 9; ++count) {
    const Decimal nearest = Rounded(magnitude, count);
    if (ReadsBackAs(nearest, magnitude)) return nearest;
    for (const Decimal& other : {Above(nearest), Below(nearest)})
      if (ReadsBackAs(other, magnitude)) return other;
  }
  return Rounded(magnitude, 9);
}

std::string Scientific(const std::string& digits, int exponent) {
  std::string text = digits.substr(0, 1);
  if (digits.size() > 1) text += "." + digits.substr(1);
  char tail[16];
  std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return text + tail;
}

// As printf's %f: a whole number is written exactly, which may take more of the float's digits
// than the shortest form has (12345700352, not 12345700000).
std::string Fixed(const std::string& digits, int pointAfter, float magnitude, bool whole) {
  if (whole) return std::to_string(static_cast<uint64_t>(magnitude));
  if (pointAfter <= 0) return "0." + std::string(static_cast<size_t>(-pointAfter), '0') + digits;
  return digits.substr(0, static_cast<size_t>(pointAfter)) + "." + digits.substr(static_cast<size_t>(pointAfter));
}

std::string ShortestText(float value) {
  const std::string sign = std::signbit(value) ? "-" : "";
  if (std::isnan(value)) return sign + "nan";
  if (std::isinf(value)) return sign + "inf";
  if (value == 0.0f) return sign + "0";
  const float magnitude = std::fabs(value);
  const Decimal d = ShortestDecimal(magnitude);
  const std::string digits = std::to_string(d.digits);
  const int count = d.count;
  const int scientificExponent = d.exponent + count - 1;
  const size_t scientificLength = Scientific(digits, scientificExponent).size();
  size_t fixedLength = 0;
  if (d.exponent >= 0)
    fixedLength = static_cast<size_t>(count + d.exponent);
  else if (scientificExponent >= 0)
    fixedLength = static_cast<size_t>(count + 1);
  else
    fixedLength = static_cast<size_t>(count + 1 - scientificExponent);
  if (fixedLength <= scientificLength) return sign + Fixed(digits, count + d.exponent, magnitude, d.exponent >= 0);
  return sign + Scientific(digits, scientificExponent);
}

// What strtod and strtof would take but the general format does not: a start that is not a
// digit, a point, "inf" or "nan" (blanks, '+'), and hex, of which only the leading 0 counts.
template <class T>
std::from_chars_result ReadGeneral(const char* first, const char* last, T& value, T (*parse)(const char*, char**)) {
  const char* p = first;
  const bool negative = p != last && *p == '-';
  if (negative) ++p;
  if (p == last) return {first, std::errc::invalid_argument};
  const char c = *p;
  const bool digit = c >= '0' && c <= '9';
  const bool word = c == 'i' || c == 'I' || c == 'n' || c == 'N';
  if (!digit && c != '.' && !word) return {first, std::errc::invalid_argument};
  if (c == '0' && p + 1 != last && (p[1] == 'x' || p[1] == 'X')) {
    value = negative ? -T(0) : T(0);
    return {p + 1, std::errc()};
  }
  const std::string text(first, last);
  char* end = nullptr;
  errno = 0;
  const T parsed = parse(text.c_str(), &end);
  const char* stop = first + (end - text.c_str());
  if (stop == first) return {first, std::errc::invalid_argument};
  // strtod says ERANGE for a subnormal result too, which the general format reads as it is.
  const bool subnormal = parsed != T(0) && std::isfinite(parsed);
  if (errno == ERANGE && !subnormal) return {stop, std::errc::result_out_of_range};
  // musl's strtod drops the sign of "-nan".
  value = std::isnan(parsed) ? std::copysign(parsed, negative ? T(-1) : T(1)) : parsed;
  return {stop, std::errc()};
}

}  // namespace

namespace detail {

std::to_chars_result PortableToChars(char* first, char* last, float value) {
  const std::string text = ShortestText(value);
  if (text.size() > static_cast<size_t>(last - first)) return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

std::from_chars_result PortableFromChars(const char* first, const char* last, float& value) {
  return ReadGeneral<float>(first, last, value, std::strtof);
}

std::from_chars_result PortableFromChars(const char* first, const char* last, double& value) {
  return ReadGeneral<double>(first, last, value, std::strtod);
}

}  // namespace detail

}  // namespace lf
