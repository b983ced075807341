#include "app/editor/OrbitCamera.h"

#include <cmath>

#include "engine/math/MathUtil.h"

namespace lf {
namespace {

float WrapDegrees(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

}  // namespace

OrbitCamera::OrbitCamera(Vec3 focus, float yaw, float pitch, float distance) : focus_(focus) {
  yaw_ = WrapDegrees(yaw);
  pitch_ = Clamp(pitch, -kMaxPitch, kMaxPitch);
  distance_ = Clamp(distance, kMinDistance, kMaxDistance);
}

OrbitCamera OrbitCamera::Facing(Vec3 position, Quat rotation) {
  Vec3 forward = glm::normalize(rotation * Vec3(0.0f, 0.0f, 1.0f));
  float yaw = glm::degrees(std::atan2(forward.x, forward.z));
  float pitch = glm::degrees(std::asin(Clamp(-forward.y, -1.0f, 1.0f)));
  // Looking down from above the ground: the focus is where the view meets it.
  float distance = kDefaultDistance;
  if (forward.y < -1e-3f && position.y > 0.0f) distance = -position.y / forward.y;
  distance = Clamp(distance, kMinDistance, kMaxDistance);
  OrbitCamera orbit(Vec3(0.0f), yaw, pitch, distance);
  orbit.focus_ = position + orbit.Forward() * orbit.distance_;
  return orbit;
}

void OrbitCamera::Orbit(float yawDegrees, float pitchDegrees) {
  yaw_ = WrapDegrees(yaw_ + yawDegrees);
  pitch_ = Clamp(pitch_ + pitchDegrees, -kMaxPitch, kMaxPitch);
}

void OrbitCamera::Zoom(float notches) {
  distance_ = Clamp(distance_ * std::pow(1.0f - kZoomStep, notches), kMinDistance, kMaxDistance);
}

void OrbitCamera::PanByPixels(Vec2 pixels, float fieldOfViewDegrees, float screenHeight) {
  if (screenHeight <= 0.0f) return;
  // World units one pixel covers at the focus distance.
  float unitsPerPixel = 2.0f * distance_ * std::tan(glm::radians(fieldOfViewDegrees) * 0.5f) / screenHeight;
  Quat rotation = Rotation();
  Vec3 right = rotation * Vec3(1.0f, 0.0f, 0.0f);
  Vec3 up = rotation * Vec3(0.0f, 1.0f, 0.0f);
  // Dragging right carries the scene right, so the focus moves left; screen y grows downward.
  focus_ += (-right * pixels.x + up * pixels.y) * unitsPerPixel;
}

Quat OrbitCamera::Rotation() const { return EulerToQuat(Vec3(pitch_, yaw_, 0.0f)); }

Vec3 OrbitCamera::Forward() const { return Rotation() * Vec3(0.0f, 0.0f, 1.0f); }

}  // namespace lf
