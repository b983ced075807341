#pragma once
// Scalar, vector and rotation helpers in the engine's conventions: x right, y up, z forward;
// angles in degrees; Euler angles are x pitch, y yaw, z roll, applied roll, then pitch, then yaw.
#include "engine/math/Types.h"

namespace lf {

// --- Scalars -------------------------------------------------------------------------------

float Clamp(float value, float min, float max);
int Clamp(int value, int min, int max);
float Clamp01(float value);

// a + (b - a) * t with t clamped to [0, 1].
float Lerp(float a, float b, float t);
Vec3 Lerp(Vec3 a, Vec3 b, float t);

// The t in [0, 1] for which Lerp(a, b, t) == value; 0 when a == b.
float InverseLerp(float a, float b, float value);

// Steps `current` toward `target` by at most `maxDelta`, never past it; a negative step
// counts as 0.
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistanceDelta);

// Shortest signed difference target - current in degrees, in (-180, 180].
float DeltaAngle(float currentDegrees, float targetDegrees);

// Nearest integer, halves to the even neighbour (0.5 -> 0, 1.5 -> 2, -2.5 -> -2). NaN gives
// 0 and values beyond int's range saturate, so a bad number never becomes undefined behaviour.
int RoundHalfToEven(float value);

// True when a and b differ by at most a millionth of their magnitude (or of 1 near zero), the
// tolerance that survives a few float operations on game-sized values.
bool Approximately(float a, float b);

// --- Vectors -------------------------------------------------------------------------------

// Unsigned angle between two directions in degrees, [0, 180]; 0 if either is (near) zero.
float AngleBetween(Vec3 a, Vec3 b);
// Angle from `from` to `to` in degrees, [-180, 180]: its sign is that of the turn about `axis`
// that carries `from` toward `to`, in the sense EulerToQuat uses (SignedAngle(+z, +x, +y) = 90).
float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);

// Part of v along onNormal (need not be unit length); zero for a (near) zero normal.
Vec3 Project(Vec3 v, Vec3 onNormal);
// v with its part along planeNormal removed.
Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal);

// --- Rotations -----------------------------------------------------------------------------

// Rotation whose +z points along `forward` and whose +y lies in the plane of `forward` and
// `up`, as close to `up` as possible. A zero forward gives identity; a forward parallel to
// `up` gives the shortest turn from +z onto forward.
Quat LookRotation(Vec3 forward, Vec3 up = Vec3(0.0f, 1.0f, 0.0f));

// Angle in degrees, [0, 180], of the turn that takes rotation a to rotation b.
float AngleBetween(Quat a, Quat b);

// Turns `from` toward `to` along the shortest arc by at most maxDegrees (negative counts as
// 0); reaches `to` exactly once it is within reach.
Quat RotateTowards(Quat from, Quat to, float maxDegrees);

// q = yaw(y) * pitch(x) * roll(z), each a turn about the world axis, angles in degrees.
Quat EulerToQuat(Vec3 degrees);
// Inverse of EulerToQuat, each angle in [0, 360). Pitch lies in [0, 90] or [270, 360); at
// pitch ±90 (gimbal lock) the whole turn about the vertical is reported as yaw, roll 0.
Vec3 QuatToEuler(Quat rotation);

}  // namespace lf
