#pragma once
// Saturating: integer arithmetic that stops at int's limits instead of overflowing, for values
// read from the store (a file a player can edit) and everything worked out from them. A result
// beyond int's range becomes the nearest limit; nothing here is undefined behaviour.
#include <cstddef>

namespace lf {

int AddSaturated(int a, int b);
int SubtractSaturated(int a, int b);
int MultiplySaturated(int a, int b);
// value + 1, staying at the largest int.
int SaturatingIncrement(int value);

// Toward zero like static_cast<int>, but NaN gives 0 and values beyond int's range its limits.
int TruncateSaturated(float value);

// `index` brought into [0, size): below 0 gives 0, past the end the last place. `size` must not
// be 0.
size_t ClampIndex(int index, size_t size);

}  // namespace lf
