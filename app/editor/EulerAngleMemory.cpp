#include "app/editor/EulerAngleMemory.h"

#include <cmath>

#include "engine/math/MathUtil.h"

namespace lf {
namespace {

// Same turn: q and -q are one rotation. The margin (about 0.05 degrees) absorbs the rounding of
// a transform storing the quaternion, and nothing a designer would notice.
bool SameRotation(Quat a, Quat b) { return std::abs(glm::dot(a, b)) > 1.0f - 1e-7f; }

// In (-180, 180], without the float noise of the read-back (359.99998 shows as 0, not -0.00).
float Signed(float degrees) {
  float d = std::round(degrees * 1e4f) / 1e4f;
  if (d > 180.0f) d -= 360.0f;
  return d == 0.0f ? 0.0f : d;
}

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
