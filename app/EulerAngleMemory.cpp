#include "app/EulerAngleMemory.h"

#include <cmath>

#include "engine/math/MathUtil.h"

namespace lf {
namespace {

// Same turn: q and -q are one rotation. The margin (about 0.05 degrees) absorbs the rounding of
// a transform storing the quaternion, and nothing a designer would notice.
bool SameRotation(Quat a, Quat b) { return std::abs(glm::dot(a, b)) > 1.0f - 1e-7f; }

float Signed(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }

}  // namespace

Vec3 EulerAngleMemory::Get(ObjectId owner, Quat rotation) {
  if (!valid_ || owner != owner_ || !SameRotation(rotation, rotation_)) {
    Vec3 e = QuatToEuler(rotation);
    owner_ = owner;
    rotation_ = rotation;
    degrees_ = Vec3(Signed(e.x), Signed(e.y), Signed(e.z));
    valid_ = true;
  }
  return degrees_;
}

Quat EulerAngleMemory::Set(ObjectId owner, Vec3 degrees) {
  owner_ = owner;
  degrees_ = degrees;
  rotation_ = EulerToQuat(degrees);
  valid_ = true;
  return rotation_;
}

}  // namespace lf
