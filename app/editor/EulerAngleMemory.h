#pragma once
// EulerAngleMemory: the Euler angles the editor shows for one rotation. Reading angles back
// from a quaternion gives an equivalent but different triple (pitch 100 comes back as pitch
// 80 with yaw and roll turned by 180), which would make the numbers jump under the designer's
// hands; so the angles last set are shown for as long as the rotation is still the one they
// made. Angles read from a quaternion are in (-180, 180].
#include "engine/math/Types.h"
#include "engine/scene/Object.h"

namespace lf {

class EulerAngleMemory {
 public:
  // The angles to show for `rotation` of `owner` (an object, or any id the caller picks).
  Vec3 Get(ObjectId owner, Quat rotation);
  // Remembers `degrees` for `owner` and returns the rotation they make.
  Quat Set(ObjectId owner, Vec3 degrees);

 private:
  ObjectId owner_;
  Quat rotation_ = kIdentity;
  Vec3 degrees_{0.0f};
  bool valid_ = false;
};

}  // namespace lf
