/*
 * Scales the turn by frame time: at 180 degrees per second, a 0.02 s frame adds 3.6 degrees.
 */
#include "game/pickups/Spinner.h"

#include "engine/math/MathUtil.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace lf {

void Spinner::Update() {
  transform().Rotate(EulerToQuat(Vec3(0.0f, degreesPerSecond * Time::DeltaTime(), 0.0f)), Space::Self);
}

}  // namespace lf
