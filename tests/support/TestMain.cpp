// The main of every test program: each test runs in a fresh runtime, made before its fixture
// and ended after it, so nothing one test leaves in the process-wide state reaches the next.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/runtime/Runtime.h"

namespace {

class FreshRuntimePerTest : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override { runtime_ = std::make_unique<lf::Runtime>(); }
  void OnTestEnd(const ::testing::TestInfo&) override { runtime_.reset(); }

 private:
  std::unique_ptr<lf::Runtime> runtime_;
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleMock(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshRuntimePerTest);
  return RUN_ALL_TESTS();
}
