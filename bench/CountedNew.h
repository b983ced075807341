#pragma once
// The program's heap allocations so far, counted by a replaced global operator new.
#include <cstddef>

namespace lf::bench {

size_t HeapAllocations();

}  // namespace lf::bench
