#include "engine/math/FloatChars.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

// The portable versions stand in for the standard library's on the web, where traces and
// content files must come out byte for byte as on the desktop: here both run side by side.

namespace lf {
namespace {

std::string LibraryText(float value) {
  char text[64];
  return {text, std::to_chars(text, text + sizeof text, value).ptr};
}

std::string PortableText(float value) {
  char text[64];
  return {text, detail::PortableToChars(text, text + sizeof text, value).ptr};
}

// Where the choices of the shortest form are made: the ends of the range, powers of two (whose
// rounding interval is lopsided), powers of ten, the fixed-or-scientific tie, and whole numbers
// past 2^24 that fixed notation writes in full.
std::vector<float> EdgeValues() {
  std::vector<float> values = {0.0f, -0.0f, FLT_MIN, FLT_MAX, FLT_TRUE_MIN, -FLT_TRUE_MIN, 0.1f, 0.2f, 0.3f,
                               1.0f / 3.0f, 0.001f, 0.0001f, 16777216.0f, 16777217.0f, 123456789.0f,
                               12345700352.0f, 1e13f, 9.9999e13f, 1e-5f, 2.5f, -2.5f,
                               std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                               std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN()};
  for (int e = -149; e <= 127; ++e) {
    const float power = std::ldexp(1.0f, e);
    values.insert(values.end(), {power, std::nextafter(power, 0.0f), std::nextafter(power, FLT_MAX)});
  }
  for (int e = -45; e <= 38; ++e) {
    const float power = std::pow(10.0f, static_cast<float>(e));
    values.insert(values.end(), {power, std::nextafter(power, 0.0f), std::nextafter(power, FLT_MAX)});
  }
  for (float whole = 1.0f; whole < 1e15f; whole *= 7.0f) values.insert(values.end(), {whole, whole + 1.0f});
  return values;
}

// Every 7919th bit pattern: all signs, exponents, subnormals and NaN payloads, half a million
// values.
std::vector<float> SweptValues() {
  std::vector<float> values;
  for (uint64_t bits = 0; bits < (uint64_t{1} << 32); bits += 7919)
    values.push_back(std::bit_cast<float>(static_cast<uint32_t>(bits)));
  return values;
}

TEST(FloatChars, PortableWritesWhatTheLibraryWrites) {
  for (float value : EdgeValues()) EXPECT_EQ(PortableText(value), LibraryText(value)) << std::bit_cast<uint32_t>(value);
  int differing = 0;
  for (float value : SweptValues()) {
    if (PortableText(value) == LibraryText(value)) continue;
    if (++differing <= 10)
      ADD_FAILURE() << std::hex << std::bit_cast<uint32_t>(value) << ": library " << LibraryText(value) << ", portable "
                    << PortableText(value);
  }
  EXPECT_EQ(differing, 0);
}

TEST(FloatChars, PortableSaysWhenTheTextDoesNotFit) {
  char text[4];
  const auto result = detail::PortableToChars(text, text + sizeof text, 0.125f);
  EXPECT_EQ(result.ec, std::errc::value_too_large);
  EXPECT_EQ(result.ptr, text + sizeof text);
}

// The library's reading and the portable one of the same text: same end, same error, same bits
// (or the value left alone).
template <class T>
using BitsOf = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;

template <class T>
void ExpectSameReading(const std::string& text) {
  const T untouched = T(-7.25);
  T library = untouched;
  T portable = untouched;
  const auto a = std::from_chars(text.data(), text.data() + text.size(), library);
  const auto b = detail::PortableFromChars(text.data(), text.data() + text.size(), portable);
  EXPECT_EQ(b.ptr - text.data(), a.ptr - text.data()) << '"' << text << '"';
  EXPECT_EQ(b.ec, a.ec) << '"' << text << '"';
  if (std::isnan(library))
    EXPECT_TRUE(std::isnan(portable)) << '"' << text << '"';
  else
    EXPECT_EQ(std::bit_cast<BitsOf<T>>(portable), std::bit_cast<BitsOf<T>>(library)) << '"' << text << '"';
}

TEST(FloatChars, PortableReadsWhatTheLibraryReads) {
  const std::vector<std::string> texts = {
      // numbers, whole and in part, as content and rich text write them
      "1", "-1.5", "0.1", ".5", "5.", "007", "12.5%", "1e10", "1E-3", "-0", "3.4028235e+38", "1e-45",
      "0.30000001192092896", "2.5e", "2.5e+", "1.5.2", "9007199254740993",
      // past either end, and subnormal
      "1e39", "-1e39", "1e-50", "1e400", "1e-400", "2e-310", "1.17549e-38",
      // what the general format leaves out although strtod takes it
      "+1", " 1", "\t2", "0x1p3", "-0X10", "", "-", ".", "-.", "e5", "abc",
      // words
      "inf", "-Infinity", "infinit", "nan", "NaN(123)", "-nan"};
  for (const std::string& text : texts) {
    ExpectSameReading<float>(text);
    ExpectSameReading<double>(text);
  }
  // The content writer reads each shortest float text back as a double.
  for (float value : EdgeValues())
    if (std::isfinite(value)) ExpectSameReading<double>(LibraryText(value));
}

}  // namespace
}  // namespace lf
