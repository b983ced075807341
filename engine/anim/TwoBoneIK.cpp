#include "engine/anim/TwoBoneIK.h"

#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

#include "engine/scene/Transform.h"

namespace lf {
namespace {

constexpr float kTiny = 1e-5f;

// Any unit vector perpendicular to `u`.
Vec3 Perpendicular(Vec3 u) {
  Vec3 other = std::abs(u.y) < 0.9f ? Vec3(0.0f, 1.0f, 0.0f) : Vec3(1.0f, 0.0f, 0.0f);
  return glm::normalize(glm::cross(u, other));
}

// The part of `v` across `u`, normalised; zero when there is (almost) none.
Vec3 Across(Vec3 v, Vec3 u) {
  Vec3 across = v - u * glm::dot(v, u);
  float len = glm::length(across);
  return len > kTiny ? across / len : Vec3(0.0f);
}

Quat FromTo(Vec3 from, Vec3 to) {
  float lf = glm::length(from), lt = glm::length(to);
  if (lf < kTiny || lt < kTiny) return kIdentity;
  return glm::rotation(from / lf, to / lt);
}

}  // namespace

void SolveTwoBoneIK(Transform& upper, Transform& lower, const Transform& end, Vec3 goal, Vec3 bendHint, float weight) {
  float w = std::isfinite(weight) ? std::clamp(weight, 0.0f, 1.0f) : 0.0f;
  if (w <= 0.0f || !std::isfinite(goal.x) || !std::isfinite(goal.y) || !std::isfinite(goal.z)) return;
  Vec3 a = upper.Position(), b = lower.Position(), c = end.Position();
  float upperLength = glm::length(b - a), lowerLength = glm::length(c - b);
  if (upperLength < kTiny || lowerLength < kTiny) return;

  Vec3 target = c + (goal - c) * w;
  Vec3 toTarget = target - a;
  float distance = glm::length(toTarget);
  if (distance < kTiny) return;
  Vec3 u = toTarget / distance;
  // Keep a sliver of bend at both ends: a fully straight or folded chain loses its bend plane.
  float minReach = std::abs(upperLength - lowerLength) + 1e-4f;
  float maxReach = upperLength + lowerLength - 1e-4f;
  float d = std::clamp(distance, minReach, maxReach);

  Vec3 bend = Across(bendHint, u);
  if (bend == Vec3(0.0f)) bend = Across(b - a, u);
  if (bend == Vec3(0.0f)) bend = Perpendicular(u);

  // Elbow on the circle where both bone lengths fit, on the bend side.
  float along = (upperLength * upperLength - lowerLength * lowerLength + d * d) / (2.0f * d);
  float out = std::sqrt(std::max(0.0f, upperLength * upperLength - along * along));
  Vec3 elbow = a + u * along + bend * out;

  upper.SetRotation(glm::normalize(FromTo(b - a, elbow - a) * upper.Rotation()));
  Vec3 newElbow = lower.Position();
  Vec3 newEnd = end.Position();
  Vec3 reach = a + u * d;
  lower.SetRotation(glm::normalize(FromTo(newEnd - newElbow, reach - newElbow) * lower.Rotation()));
}

}  // namespace lf
