/*
 * Add, subtract, multiply and increment work exactly in 64 bits and clamp once at the end through
 * Saturate; the float conversion tests its limits before casting.
 */
#include "engine/math/Saturating.h"

#include <cassert>
#include <climits>
#include <cmath>
#include <cstdint>

namespace lf {
namespace {

// 2^31, the first float above every int.
constexpr float kBeyondInt = 2147483648.0f;

int Saturate(int64_t value) {
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace

// Widening one operand widens the whole sum: INT_MAX + 1 becomes 2147483648, then clamps to
// INT_MAX.
int AddSaturated(int a, int b) { return Saturate(int64_t{a} + b); }
int SubtractSaturated(int a, int b) { return Saturate(int64_t{a} - b); }
// Two ints' product always fits 64 bits.
int MultiplySaturated(int a, int b) { return Saturate(int64_t{a} * b); }
int SaturatingIncrement(int value) { return AddSaturated(value, 1); }

int TruncateSaturated(float value) {
  if (std::isnan(value)) return 0;
  // Casting an out-of-range float is undefined, and INT_MAX itself would round up to 2^31 as a
  // float.
  if (value >= kBeyondInt) return INT_MAX;
  if (value <= -kBeyondInt) return INT_MIN;
  return static_cast<int>(value);
}

size_t ClampIndex(int index, size_t size) {
  assert(size > 0 && "ClampIndex: an empty table has no place to clamp to");
  if (index <= 0) return 0;
  // The index is positive here, so the cast keeps its value; index 9 with size 4 gives 3.
  return static_cast<size_t>(index) < size ? static_cast<size_t>(index) : size - 1;
}

}  // namespace lf
