#pragma once
// OrbitCamera: the editor's free view. The camera sits on a sphere around a focus point at a
// yaw, a pitch and a distance, and always looks at the focus. Dragging turns it, the wheel
// brings it closer or further, panning slides the focus in the view plane.
//
// Angles are degrees in the engine's Euler convention: yaw 0 looks along +z, a positive
// pitch looks down.
#include "engine/math/Types.h"

namespace lf {

class OrbitCamera {
 public:
  // Short of straight up or down: at ±90 the view's up direction would flip over the pole.
  static constexpr float kMaxPitch = 89.0f;
  static constexpr float kMinDistance = 0.5f;    // units
  static constexpr float kMaxDistance = 1000.0f;  // units
  // One wheel notch changes the distance by this fraction, so zooming feels the same near
  // and far.
  static constexpr float kZoomStep = 0.1f;
  // Used when a pose's view does not meet the ground in front of it (units).
  static constexpr float kDefaultDistance = 20.0f;

  OrbitCamera() = default;
  OrbitCamera(Vec3 focus, float yaw, float pitch, float distance);

  // The orbit that shows the same view as a camera at `position` with `rotation` (roll is
  // dropped): the focus is where the view meets the ground plane y = 0 ahead, or
  // kDefaultDistance ahead when it does not.
  static OrbitCamera Facing(Vec3 position, Quat rotation);

  // Turns by the given degrees; the pitch stays within ±kMaxPitch, the yaw in (-180, 180].
  void Orbit(float yawDegrees, float pitchDegrees);
  // Positive notches come closer; the distance stays within [kMinDistance, kMaxDistance].
  void Zoom(float notches);
  // Slides the focus so that what lies at the focus follows a drag of `pixels` (x right,
  // y down) on a screen `screenHeight` pixels high seen with a vertical field of view.
  void PanByPixels(Vec2 pixels, float fieldOfViewDegrees, float screenHeight);
  void SetFocus(Vec3 focus) { focus_ = focus; }

  Vec3 Focus() const { return focus_; }
  float Yaw() const { return yaw_; }
  float Pitch() const { return pitch_; }
  float Distance() const { return distance_; }

  Quat Rotation() const;
  Vec3 Forward() const;
  Vec3 Position() const { return focus_ - Forward() * distance_; }

 private:
  Vec3 focus_{0.0f};
  float yaw_ = 0.0f;
  float pitch_ = 30.0f;
  float distance_ = kDefaultDistance;
};

}  // namespace lf
