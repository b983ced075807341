/*
 * Builds a camera's view and projection matrices and converts points between world, viewport and
 * screen space. Viewport coordinates run from 0 to 1 with y up, while screen coordinates are
 * scaled by the Screen size with y down. Screen conversions go through the viewport ones, and the
 * z of a converted point is its depth along the camera's forward axis.
 */
#include "engine/render/Camera.h"

#include <cassert>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/input/Screen.h"
#include "engine/scene/Scene.h"

namespace lf {

void Camera::VisitFields(FieldVisitor& v) {
  Field(v, "fieldOfView", fieldOfView);
  Field(v, "nearClipPlane", nearClipPlane);
  Field(v, "farClipPlane", farClipPlane);
  Field(v, "isMain", isMain);
}

void Camera::OnEnable() { EnabledList<Camera>::Add(this); }
void Camera::OnDisable() { EnabledList<Camera>::Remove(this); }
// Removes the camera here too, so that the list cannot keep a pointer to one destroyed while still
// enabled.
Camera::~Camera() { EnabledList<Camera>::Remove(this); }

// The first enabled camera marked isMain wins; null when there is none.
Camera* Camera::Main(const Scene* scene) {
  assert(scene && "Camera::Main: asks a scene for its main camera");
  for (Camera* c : scene->Enabled<Camera>())
    if (c->isMain) return c;
  return nullptr;
}

float Camera::Aspect() const { return Screen::Aspect(); }

Mat4 Camera::ViewMatrix() const { return ViewFrom(transform().Position()); }

Mat4 Camera::RenderViewMatrix() const { return ViewFrom(transform().Position() + renderOffset_); }

Mat4 Camera::ViewFrom(Vec3 position) const {
  Mat4 world = glm::translate(Mat4(1.0f), position) * glm::mat4_cast(transform().Rotation());
  // The camera looks along +z; GL's view space looks along -z.
  return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

Mat4 Camera::ProjectionMatrix() const {
  float nearPlane = nearClipPlane > 1e-4f ? nearClipPlane : 1e-4f;
  // Keeps the depth range from being empty: near 10 with far 5 gives far 11.
  float farPlane = farClipPlane > nearPlane ? farClipPlane : nearPlane + 1.0f;
  return glm::perspective(glm::radians(fieldOfView), Aspect(), nearPlane, farPlane);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  Vec4 clip = ViewProjectionMatrix() * Vec4(world, 1.0f);
  Vec3 local = glm::inverse(transform().Rotation()) * (world - transform().Position());
  // A point in the camera's own plane has w = 0, which must not be divided by.
  float w = clip.w != 0.0f ? clip.w : 1e-6f;
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, local.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 v = WorldToViewportPoint(world);
  Vec2 s = ViewportToScreenPoint({v.x, v.y});
  return {s.x, s.y, v.z};
}

CameraRay Camera::ViewportPointToRay(Vec2 viewport) const {
  // The direction of the point in the camera's own axes, at depth 1.
  float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  // With a 90 degree field of view and aspect 2, viewport (1, 0.5) gives (2, 0, 1).
  Vec3 local((viewport.x * 2.0f - 1.0f) * tanHalf * Aspect(), (viewport.y * 2.0f - 1.0f) * tanHalf, 1.0f);
  Vec3 direction = glm::normalize(transform().Rotation() * local);
  return {transform().Position(), direction};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
  float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  Vec3 local((viewport.x * 2.0f - 1.0f) * tanHalf * Aspect(), (viewport.y * 2.0f - 1.0f) * tanHalf, 1.0f);
  // Scaling the depth-1 vector makes z a depth, not a distance: the point (2, 0, 1) at z = 10
  // becomes (20, 0, 10) before rotation.
  return transform().Position() + transform().Rotation() * (local * viewport.z);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  Vec2 v = ScreenToViewportPoint({screen.x, screen.y});
  return ViewportToWorldPoint({v.x, v.y, screen.z});
}

Vec2 Camera::ScreenToViewportPoint(Vec2 screen) const {
  // On an 800 by 600 screen, (200, 150) becomes (0.25, 0.75).
  return {screen.x / static_cast<float>(Screen::Width()), 1.0f - screen.y / static_cast<float>(Screen::Height())};
}

Vec2 Camera::ViewportToScreenPoint(Vec2 viewport) const {
  return {viewport.x * static_cast<float>(Screen::Width()), (1.0f - viewport.y) * static_cast<float>(Screen::Height())};
}

CameraRay Camera::ScreenPointToRay(Vec2 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

}  // namespace lf
