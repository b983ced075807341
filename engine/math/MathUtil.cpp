#include "engine/math/MathUtil.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace lf {

namespace {

constexpr float kDegToRad = 0.017453292519943295f;
constexpr double kRadToDeg = 57.29577951308232;
// Below this squared length a vector has no usable direction.
constexpr float kTinySquared = 1e-12f;

// Maps any angle in degrees into [0, 360).
float Wrap360(double degrees) {
  double wrapped = std::fmod(degrees, 360.0);
  if (wrapped < 0.0) wrapped += 360.0;
  float result = static_cast<float>(wrapped);
  // A tiny negative angle wraps to just under 360 and can round up to 360 in float.
  return result >= 360.0f ? 0.0f : result;
}

}  // namespace

// --- Scalars -------------------------------------------------------------------------------

float Clamp(float value, float min, float max) { return std::min(std::max(value, min), max); }

int Clamp(int value, int min, int max) { return std::min(std::max(value, min), max); }

float Clamp01(float value) {
  if (!(value >= 0.0f)) return 0.0f;  // NaN too: a fraction that is not a number means none
  return value > 1.0f ? 1.0f : value;
}

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * Clamp01(t); }

float InverseLerp(float a, float b, float value) {
  if (a == b) return 0.0f;
  return Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
  maxDelta = std::max(maxDelta, 0.0f);
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + std::copysign(maxDelta, target - current);
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistanceDelta) {
  maxDistanceDelta = std::max(maxDistanceDelta, 0.0f);
  Vec3 delta = target - current;
  float distance = glm::length(delta);
  if (distance <= maxDistanceDelta || distance == 0.0f) return target;
  return current + delta * (maxDistanceDelta / distance);
}

float DeltaAngle(float currentDegrees, float targetDegrees) {
  double delta = std::fmod(static_cast<double>(targetDegrees) - currentDegrees, 360.0);
  if (delta > 180.0) delta -= 360.0;
  if (delta <= -180.0) delta += 360.0;
  return static_cast<float>(delta);
}

int RoundHalfToEven(float value) {
  if (std::isnan(value)) return 0;
  // Every float is exact in double, and so are floor and the fraction below.
  double x = value;
  double lower = std::floor(x);
  double fraction = x - lower;
  double rounded = lower;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(lower, 2.0) != 0.0)) rounded += 1.0;
  if (rounded >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (rounded <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(rounded);
}

bool Approximately(float a, float b) {
  float scale = std::max({1.0f, std::fabs(a), std::fabs(b)});
  return std::fabs(a - b) <= 1e-6f * scale;
}

// --- Vectors -------------------------------------------------------------------------------

float AngleBetween(Vec3 a, Vec3 b) {
  if (glm::dot(a, a) < kTinySquared || glm::dot(b, b) < kTinySquared) return 0.0f;
  // atan2 of |cross| and dot stays accurate for nearly parallel vectors, where acos does not.
  double crossLength = glm::length(glm::cross(a, b));
  double dot = glm::dot(a, b);
  return static_cast<float>(std::atan2(crossLength, dot) * kRadToDeg);
}

float SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
  float angle = AngleBetween(from, to);
  return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -angle : angle;
}

Vec3 Project(Vec3 v, Vec3 onNormal) {
  float lengthSquared = glm::dot(onNormal, onNormal);
  if (lengthSquared < kTinySquared) return Vec3(0.0f);
  return onNormal * (glm::dot(v, onNormal) / lengthSquared);
}

Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal) { return v - Project(v, planeNormal); }

// --- Rotations -----------------------------------------------------------------------------

namespace {

// Shortest turn taking unit vector +z onto unit vector `to`.
Quat TurnFromForward(Vec3 to) {
  const Vec3 forward(0.0f, 0.0f, 1.0f);
  float dot = glm::dot(forward, to);
  if (dot < -0.999999f) return Quat(0.0f, 0.0f, 1.0f, 0.0f);  // half turn about up
  Vec3 axis = glm::cross(forward, to);
  return glm::normalize(Quat(1.0f + dot, axis.x, axis.y, axis.z));
}

}  // namespace

Quat LookRotation(Vec3 forward, Vec3 up) {
  if (glm::dot(forward, forward) < kTinySquared) return kIdentity;
  Vec3 f = glm::normalize(forward);
  Vec3 right = glm::cross(up, f);
  if (glm::dot(right, right) < kTinySquared) return TurnFromForward(f);
  right = glm::normalize(right);
  Vec3 trueUp = glm::cross(f, right);
  // Columns are the rotated x, y and z axes.
  return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

float AngleBetween(Quat a, Quat b) {
  // From the relative turn, with atan2: acos of a dot product near 1 loses small angles (a
  // float dot product cannot tell rotations 0.04 degrees apart).
  glm::dquat relative = glm::conjugate(glm::dquat(a)) * glm::dquat(b);
  double sine = glm::length(glm::dvec3(relative.x, relative.y, relative.z));
  return static_cast<float>(2.0 * std::atan2(sine, std::fabs(relative.w)) * kRadToDeg);
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
  float angle = AngleBetween(from, to);
  if (angle <= std::max(maxDegrees, 0.0f)) return to;
  float t = std::max(maxDegrees, 0.0f) / angle;
  // glm::slerp flips the sign of `to` when needed, so it takes the shortest arc.
  return glm::normalize(glm::slerp(from, to, t));
}

Quat EulerToQuat(Vec3 degrees) {
  Quat yaw = glm::angleAxis(degrees.y * kDegToRad, Vec3(0.0f, 1.0f, 0.0f));
  Quat pitch = glm::angleAxis(degrees.x * kDegToRad, Vec3(1.0f, 0.0f, 0.0f));
  Quat roll = glm::angleAxis(degrees.z * kDegToRad, Vec3(0.0f, 0.0f, 1.0f));
  return yaw * pitch * roll;
}

Vec3 QuatToEuler(Quat rotation) {
  Quat q = glm::normalize(rotation);
  double w = q.w, x = q.x, y = q.y, z = q.z;
  // Entries of the matrix Ry(yaw) * Rx(pitch) * Rz(roll), named m<row><column>:
  // m12 = -sin(pitch), (m02, m22) = cos(pitch) * (sin, cos)(yaw),
  // (m10, m11) = cos(pitch) * (sin, cos)(roll).
  double m00 = 1.0 - 2.0 * (y * y + z * z);
  double m02 = 2.0 * (x * z + w * y);
  double m10 = 2.0 * (x * y + w * z);
  double m11 = 1.0 - 2.0 * (x * x + z * z);
  double m12 = 2.0 * (y * z - w * x);
  double m20 = 2.0 * (x * z - w * y);
  double m22 = 1.0 - 2.0 * (x * x + y * y);

  double cosPitch = std::sqrt(m02 * m02 + m22 * m22);
  double pitch = std::atan2(-m12, cosPitch);
  double yaw = 0.0;
  double roll = 0.0;
  if (cosPitch > 1e-6) {
    yaw = std::atan2(m02, m22);
    roll = std::atan2(m10, m11);
  } else {
    // Looking straight up or down: yaw and roll turn about the same axis; report it all as yaw.
    yaw = std::atan2(-m20, m00);
  }
  return Vec3(Wrap360(pitch * kRadToDeg), Wrap360(yaw * kRadToDeg), Wrap360(roll * kRadToDeg));
}

}  // namespace lf
