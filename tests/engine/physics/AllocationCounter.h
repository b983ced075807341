#pragma once
// Counts every heap allocation of the test program, ours (operator new) and Bullet's (while
// counting is on), so a test can check that a stretch of work allocates nothing.
#include <cstddef>

namespace lf::test {

class AllocationCounter {
 public:
  AllocationCounter();   // starts counting
  ~AllocationCounter();  // stops
  size_t Count() const;

 private:
  size_t start_;
};

}  // namespace lf::test
