#pragma once
// Camera: a perspective view from its scene object, looking along the object's +z with +y
// up. The main camera of a scene (Camera::Main) is its first enabled camera marked `isMain`.
//
// Coordinate spaces: screen points are pixels from the top-left corner of the screen (see
// Screen); viewport points run from (0, 0) at the bottom-left to (1, 1) at the top-right;
// the third coordinate of a screen or viewport point is the distance in front of the camera
// along its forward axis (negative behind it).
//
// Lifecycle: Awake/OnEnable put it in the list of cameras, OnDisable takes it out. Matrices
// are computed on demand from the current pose, so the camera follows its object at once.
#include "engine/math/Types.h"
#include "engine/scene/Component.h"

namespace lf {

class Scene;

struct CameraRay {
  Vec3 origin;
  Vec3 direction;  // unit length
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera final : public Component {
  LF_COMPONENT(Camera)

 public:
  float fieldOfView = 60.0f;    // vertical, degrees
  float nearClipPlane = 0.3f;   // units
  float farClipPlane = 300.0f;  // units
  bool isMain = true;

  void VisitFields(FieldVisitor& v) override;
  // Drawn while a designer edits the scene too.
  bool RunsInEditMode() const override { return true; }
  void OnEnable() override;
  void OnDisable() override;
  ~Camera() override;

  // The first enabled main camera of `scene`, or null.
  static Camera* Main(const Scene* scene);

  // Width over height of the screen.
  float Aspect() const;
  // World to the GL view space (looking down -z), and the GL clip-space projection.
  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix() const;
  Mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

  // A shift of the drawn picture only (a shake): the renderer draws from the position plus
  // this world offset, while every query above (and so everything the game computes from the
  // camera) keeps to the object's own pose.
  void SetRenderOffset(Vec3 offset) { renderOffset_ = offset; }
  Vec3 RenderOffset() const { return renderOffset_; }
  Mat4 RenderViewMatrix() const;
  Mat4 RenderViewProjectionMatrix() const { return ProjectionMatrix() * RenderViewMatrix(); }

  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec2 ScreenToViewportPoint(Vec2 screen) const;
  Vec2 ViewportToScreenPoint(Vec2 viewport) const;
  // From the camera's position through the point (a pinhole camera: every ray starts there).
  CameraRay ViewportPointToRay(Vec2 viewport) const;
  CameraRay ScreenPointToRay(Vec2 screen) const;

 private:
  Mat4 ViewFrom(Vec3 position) const;

  Vec3 renderOffset_{0.0f};
};

}  // namespace lf
