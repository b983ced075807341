#include "app/editor/EulerAngleMemory.h"

#include <gtest/gtest.h>

#include "engine/math/MathUtil.h"

namespace lf::test {
namespace {

constexpr ObjectId kA{1, 1}, kB{2, 1};

void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
  EXPECT_NEAR(a.z, b.z, 1e-3f);
}

TEST(EulerAngleMemory, KeepsTheDesignersAnglesWhileTheRotationIsTheirs) {
  EulerAngleMemory memory;
  // Pitch 100 reads back from a quaternion as another triple; the typed one stays.
  Quat q = memory.Set(kA, Vec3(100, 0, 0));
  ASSERT_GT(std::abs(glm::dot(q, EulerToQuat(Vec3(100, 0, 0)))), 1.0f - 1e-6f);
  ExpectNear(memory.Get(kA, q), Vec3(100, 0, 0));
  // A transform storing it may round it a little.
  ExpectNear(memory.Get(kA, glm::normalize(q * 1.0000001f)), Vec3(100, 0, 0));
}

TEST(EulerAngleMemory, ReadsFreshAnglesForAnotherRotationOrObject) {
  EulerAngleMemory memory;
  Quat q = memory.Set(kA, Vec3(100, 0, 0));
  Vec3 fresh = memory.Get(kB, q);
  ExpectNear(fresh, Vec3(80, 180, 180));
  memory.Set(kA, Vec3(100, 0, 0));
  ExpectNear(memory.Get(kA, EulerToQuat(Vec3(10, 20, 30))), Vec3(10, 20, 30));
}

TEST(EulerAngleMemory, ReadsAnglesInTheSignedRange) {
  EulerAngleMemory memory;
  ExpectNear(memory.Get(kA, EulerToQuat(Vec3(-10, -90, -45))), Vec3(-10, -90, -45));
  ExpectNear(memory.Get(kB, kIdentity), Vec3(0, 0, 0));
}

}  // namespace
}  // namespace lf::test
