/*
 * Pins down the conventions and edge cases of the math helpers: Euler angles in degrees,
 * quaternions, vectors and scalars. Tables of named cases cover the conversions, and single tests
 * cover limits such as poles, zero vectors, NaN and overflow. The rotation tests lean on the
 * helpers themselves: AngleBetween and DeltaAngle serve as the measure in the comparison
 * functions, and both also have tests of their own. Expected values assume x right, y up and z
 * forward, with yaw turning forward to the right.
 */
#include "engine/math/MathUtil.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace lf {
namespace {

// Looser than the vector tolerance because angles pass through trigonometry in float and are then
// scaled to degrees.
constexpr float kAngleTolerance = 1e-3f;  // degrees
constexpr float kVecTolerance = 1e-5f;

void ExpectVecNear(Vec3 expected, Vec3 actual) {
  EXPECT_NEAR(expected.x, actual.x, kVecTolerance);
  EXPECT_NEAR(expected.y, actual.y, kVecTolerance);
  EXPECT_NEAR(expected.z, actual.z, kVecTolerance);
}

// Compares by the turn between the two, not by components, since q and -q are the same rotation.
void ExpectSameRotation(Quat expected, Quat actual) {
  EXPECT_LT(AngleBetween(expected, actual), kAngleTolerance);
}

// Compares Euler angles as angles, so 359.9999 and 0 count as equal.
void ExpectEulerNear(Vec3 expected, Vec3 actual) {
  EXPECT_NEAR(0.0f, DeltaAngle(expected.x, actual.x), kAngleTolerance) << "pitch " << actual.x;
  EXPECT_NEAR(0.0f, DeltaAngle(expected.y, actual.y), kAngleTolerance) << "yaw " << actual.y;
  EXPECT_NEAR(0.0f, DeltaAngle(expected.z, actual.z), kAngleTolerance) << "roll " << actual.z;
}

// The range is half open: 360 itself must come back as 0.
void ExpectInCanonicalRange(Vec3 euler) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(euler[i], 0.0f);
    EXPECT_LT(euler[i], 360.0f);
  }
}

// GoogleTest accepts only letters, digits and underscores in these names and wants them unique
// within a suite, so the name fields below hold single words.
template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

// --- Euler angles --------------------------------------------------------------------------

struct EulerCase {
  std::string name;
  Vec3 euler;  // canonical: each in [0, 360), pitch in [0, 90) or (270, 360)
};

class EulerRoundTrip : public testing::TestWithParam<EulerCase> {};

TEST_P(EulerRoundTrip, ReturnsTheSameAnglesInCanonicalRange) {
  // The round trip can return the very same numbers only because the cases are canonical. A pitch
  // of 100, say, describes a rotation that also has a form with pitch 80, and that one would come
  // back.
  Vec3 back = QuatToEuler(EulerToQuat(GetParam().euler));
  ExpectEulerNear(GetParam().euler, back);
  ExpectInCanonicalRange(back);
}

// Pitches above 270 look up: 315 is -45. The two near-pole cases stop one degree short of straight
// down and straight up, where yaw and roll can still be told apart.
INSTANTIATE_TEST_SUITE_P(
    MathUtil, EulerRoundTrip,
    testing::Values(EulerCase{"Identity", {0, 0, 0}}, EulerCase{"Yaw90", {0, 90, 0}},
                    EulerCase{"Yaw180", {0, 180, 0}}, EulerCase{"Yaw270", {0, 270, 0}},
                    EulerCase{"Pitch45", {45, 0, 0}}, EulerCase{"PitchUp45", {315, 0, 0}},
                    EulerCase{"Roll90", {0, 0, 90}}, EulerCase{"Roll180", {0, 0, 180}},
                    EulerCase{"Mixed", {10, 20, 30}}, EulerCase{"MixedNegativePitch", {300, 170, 5}},
                    EulerCase{"NearPole", {89, 45, 30}}, EulerCase{"NearUpPole", {271, 200, 350}},
                    EulerCase{"Large", {80, 359, 359}}),
    CaseName<EulerCase>);

TEST(MathUtil, QuatToEulerWrapsNegativeAnglesIntoZeroTo360) {
  Vec3 euler = QuatToEuler(EulerToQuat(Vec3(-10.0f, -20.0f, -30.0f)));
  ExpectEulerNear(Vec3(350.0f, 340.0f, 330.0f), euler);
  // ExpectEulerNear would also accept -10 for 350, so these direct comparisons are what prove the
  // wrapping.
  EXPECT_NEAR(350.0f, euler.x, kAngleTolerance);
  EXPECT_NEAR(340.0f, euler.y, kAngleTolerance);
  EXPECT_NEAR(330.0f, euler.z, kAngleTolerance);
}

TEST(MathUtil, QuatToEulerNeverReturns360ForATinyNegativeAngle) {
  // Adding 360 to such a tiny negative angle rounds to exactly 360 in float, where neighbouring
  // values lie about 0.00003 apart. The result must still be below 360.
  Vec3 euler = QuatToEuler(EulerToQuat(Vec3(0.0f, -1e-6f, 0.0f)));
  ExpectInCanonicalRange(euler);
}

// At a pitch of 90 or 270 only one combined turn about the vertical can be recovered, so roll is
// reported as 0. With yaw 30 and roll 20, looking down gives 30 - 20 = 10 and looking up gives 30
// + 20 = 50.
TEST(MathUtil, QuatToEulerAtThePolesPutsTheVerticalTurnIntoYaw) {
  struct PoleCase {
    const char* name;
    Vec3 euler;
    Vec3 expected;
  };
  // Straight down: roll and yaw turn about the same axis in opposite senses; straight up, in
  // the same sense.
  for (const PoleCase& c : {PoleCase{"down", {90, 0, 0}, {90, 0, 0}},
                            PoleCase{"downYaw", {90, 30, 0}, {90, 30, 0}},
                            PoleCase{"downYawRoll", {90, 30, 20}, {90, 10, 0}},
                            PoleCase{"up", {270, 0, 0}, {270, 0, 0}},
                            PoleCase{"upYawRoll", {270, 30, 20}, {270, 50, 0}}}) {
    SCOPED_TRACE(c.name);
    Quat q = EulerToQuat(c.euler);
    Vec3 euler = QuatToEuler(q);
    ExpectEulerNear(c.expected, euler);
    // The angles may differ from those put in, but they must still build the same rotation.
    ExpectSameRotation(q, EulerToQuat(euler));
  }
}

struct AxisCase {
  std::string name;
  Vec3 euler;
  // A direction before the rotation, and in the next field where the rotation must take it.
  Vec3 local;
  Vec3 world;
};

class EulerConvention : public testing::TestWithParam<AxisCase> {};

// Fixes the axes' senses and the order roll, then pitch, then yaw.
TEST_P(EulerConvention, TurnsLocalAxesIntoPlace) {
  ExpectVecNear(GetParam().world, EulerToQuat(GetParam().euler) * GetParam().local);
}

// The combined cases tell the orders apart. In PitchBeforeYaw, pitch leaves the right axis alone
// and yaw then takes it to -z; with yaw first it would go to -z and pitch would lift it to +y. In
// RollBeforePitch, roll takes up to -x, which pitch leaves there.
INSTANTIATE_TEST_SUITE_P(
    MathUtil, EulerConvention,
    testing::Values(AxisCase{"YawTurnsForwardRight", {0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
                    AxisCase{"PitchTurnsForwardDown", {90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
                    AxisCase{"RollTurnsUpLeft", {0, 0, 90}, {0, 1, 0}, {-1, 0, 0}},
                    AxisCase{"PitchBeforeYaw", {90, 90, 0}, {1, 0, 0}, {0, 0, -1}},
                    AxisCase{"PitchBeforeYawForward", {90, 90, 0}, {0, 0, 1}, {0, -1, 0}},
                    AxisCase{"RollBeforePitch", {90, 0, 90}, {0, 1, 0}, {-1, 0, 0}}),
    CaseName<AxisCase>);

// --- Look rotation -------------------------------------------------------------------------

struct LookCase {
  std::string name;
  Vec3 forward;
  // A hint only: it settles the roll about forward and need be neither perpendicular nor of unit
  // length.
  Vec3 up;
  Vec3 euler;
};

class LookRotationAxes : public testing::TestWithParam<LookCase> {};

TEST_P(LookRotationAxes, PointsForwardAlongTheDirection) {
  const LookCase& c = GetParam();
  Quat q = LookRotation(c.forward, c.up);
  // The direction is normalized for the comparison because a rotated unit axis keeps length 1,
  // while some cases pass longer vectors.
  ExpectVecNear(glm::normalize(c.forward), q * Vec3(0, 0, 1));
  // The forward check cannot see a turn about forward itself; the Euler angles do.
  ExpectEulerNear(c.euler, QuatToEuler(q));
}

// StraightDown and StraightUp have forward parallel to up, where a cross product of the two
// vanishes, and yaw and roll must come out as 0. UpAlongRight tips up over to the right, which is
// a roll of 270 since a roll of 90 tips it left. In UpNotPerpendicular only the part of up across
// forward counts.
INSTANTIATE_TEST_SUITE_P(
    MathUtil, LookRotationAxes,
    testing::Values(LookCase{"Forward", {0, 0, 1}, {0, 1, 0}, {0, 0, 0}},
                    LookCase{"Right", {1, 0, 0}, {0, 1, 0}, {0, 90, 0}},
                    LookCase{"Back", {0, 0, -1}, {0, 1, 0}, {0, 180, 0}},
                    LookCase{"Left", {-1, 0, 0}, {0, 1, 0}, {0, 270, 0}},
                    LookCase{"DiagonalNotUnit", {3, 0, 3}, {0, 1, 0}, {0, 45, 0}},
                    LookCase{"DownAhead", {0, -1, 1}, {0, 1, 0}, {45, 0, 0}},
                    LookCase{"UpAhead", {0, 1, 1}, {0, 1, 0}, {315, 0, 0}},
                    LookCase{"StraightDown", {0, -1, 0}, {0, 1, 0}, {90, 0, 0}},
                    LookCase{"StraightUp", {0, 1, 0}, {0, 1, 0}, {270, 0, 0}},
                    LookCase{"UpAlongRight", {0, 0, 1}, {1, 0, 0}, {0, 0, 270}},
                    LookCase{"UpNotPerpendicular", {0, 0, 1}, {0, 1, 1}, {0, 0, 0}}),
    CaseName<LookCase>);

TEST(MathUtil, LookRotationKeepsUpInThePlaneOfForwardAndUp) {
  Quat q = LookRotation(Vec3(1, -2, 3), Vec3(0, 1, 0));
  Vec3 up = q * Vec3(0, 1, 0);
  Vec3 right = q * Vec3(1, 0, 0);
  EXPECT_NEAR(0.0f, right.y, kVecTolerance);  // no roll: right stays level
  EXPECT_GT(up.y, 0.0f);
  // A rotation only preserves lengths if its quaternion is of unit length.
  EXPECT_NEAR(1.0f, glm::length(q), kVecTolerance);
}

TEST(MathUtil, LookRotationOfZeroIsIdentity) {
  // A zero direction cannot be normalized, so it has to be caught before any division by its
  // length.
  ExpectSameRotation(kIdentity, LookRotation(Vec3(0.0f)));
}

TEST(MathUtil, AngleBetweenRotationsResolvesSmallAndLargeTurns) {
  // The cosine of half this angle differs from 1 by about 4e-9, less than a float can show, so a
  // method based on acos of the dot product would return 0.
  EXPECT_NEAR(0.01f, AngleBetween(kIdentity, EulerToQuat(Vec3(0, 0.01f, 0))), 1e-5f);
  EXPECT_NEAR(90.0f, AngleBetween(EulerToQuat(Vec3(0, 45, 0)), EulerToQuat(Vec3(0, 135, 0))),
              kAngleTolerance);
  EXPECT_NEAR(180.0f, AngleBetween(kIdentity, EulerToQuat(Vec3(180, 0, 0))), kAngleTolerance);
  Quat q = EulerToQuat(Vec3(10, 20, 30));
  EXPECT_NEAR(0.0f, AngleBetween(q, -q), 1e-5f);  // same rotation, other sign
}

// --- Rotate towards ------------------------------------------------------------------------

TEST(MathUtil, RotateTowardsCapsTheStepAndStaysOnTheArc) {
  Quat target = EulerToQuat(Vec3(0, 90, 0));
  Quat step = RotateTowards(kIdentity, target, 30.0f);
  EXPECT_NEAR(30.0f, AngleBetween(kIdentity, step), kAngleTolerance);
  // The two angles add up to the full 90, which holds only if the step lies on the arc between
  // them.
  EXPECT_NEAR(60.0f, AngleBetween(step, target), kAngleTolerance);
  ExpectEulerNear(Vec3(0, 30, 0), QuatToEuler(step));
}

TEST(MathUtil, RotateTowardsReachesTheTargetExactly) {
  Quat target = EulerToQuat(Vec3(20, 100, 10));
  Quat q = kIdentity;
  int steps = 0;
  // The comparison is exact, so the last step must return the target itself rather than something
  // close to it. The limit of 100 ends the loop if that never happens.
  while (q != target && steps < 100) {
    q = RotateTowards(q, target, 25.0f);
    ++steps;
  }
  EXPECT_EQ(target, q);
  // Full steps of 25 degrees and one shorter last step: the angle divided by 25, rounded up.
  EXPECT_EQ(static_cast<int>(std::ceil(AngleBetween(kIdentity, target) / 25.0f)), steps);
}

TEST(MathUtil, RotateTowardsTakesTheShortArc) {
  Quat from = EulerToQuat(Vec3(0, 350, 0));
  Quat to = EulerToQuat(Vec3(0, 10, 0));
  // The short way from 350 to 10 is 20 degrees through zero, so 5 degrees lead to 355, not 345.
  ExpectEulerNear(Vec3(0, 355, 0), QuatToEuler(RotateTowards(from, to, 5.0f)));
  // -q is the same rotation as q: nothing to turn.
  Quat negated = -to;
  // The exact comparison also checks the sign: with no angle left to turn, the target comes back
  // as given.
  EXPECT_EQ(negated, RotateTowards(to, negated, 1.0f));
}

TEST(MathUtil, RotateTowardsWithNoAllowanceStays) {
  Quat from = EulerToQuat(Vec3(0, 40, 0));
  Quat to = EulerToQuat(Vec3(0, 80, 0));
  ExpectSameRotation(from, RotateTowards(from, to, 0.0f));
  // A negative allowance counts as none; it must not turn away from the target.
  ExpectSameRotation(from, RotateTowards(from, to, -10.0f));
}

// --- Vectors -------------------------------------------------------------------------------

TEST(MathUtil, AngleBetweenVectors) {
  struct Case {
    const char* name;
    Vec3 a, b;
    float degrees;
  };
  // Lengths differ between the pairs because only direction may matter. A zero vector has no
  // direction, and the answer is then 0 rather than NaN.
  for (const Case& c : {Case{"perpendicular", {1, 0, 0}, {0, 3, 0}, 90.0f},
                        Case{"parallel", {2, 0, 0}, {5, 0, 0}, 0.0f},
                        Case{"opposite", {0, 0, 1}, {0, 0, -4}, 180.0f},
                        Case{"diagonal", {1, 0, 0}, {1, 1, 0}, 45.0f},
                        Case{"zero", {0, 0, 0}, {1, 0, 0}, 0.0f},
                        // acos of a float dot product would give 0 here.
                        Case{"nearlyParallel", {1, 0, 0}, {1, 1e-4f, 0}, 0.0057296f}}) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(c.degrees, AngleBetween(c.a, c.b), 1e-5f);
  }
}

TEST(MathUtil, SignedAngleFollowsTheTurnAboutTheAxis) {
  EXPECT_NEAR(90.0f, SignedAngle(Vec3(0, 0, 1), Vec3(1, 0, 0), Vec3(0, 1, 0)), kAngleTolerance);
  EXPECT_NEAR(-90.0f, SignedAngle(Vec3(0, 0, 1), Vec3(-1, 0, 0), Vec3(0, 1, 0)), kAngleTolerance);
  // Same turn as the first check, seen from the other side: flipping the axis flips the sign.
  EXPECT_NEAR(-90.0f, SignedAngle(Vec3(0, 0, 1), Vec3(1, 0, 0), Vec3(0, -1, 0)), kAngleTolerance);
}

TEST(MathUtil, ProjectKeepsThePartAlongTheNormal) {
  // The normal need not be of unit length, as the dot product is divided by its squared length: 8
  // / 4 = 2, times (0, 2, 0), gives (0, 4, 0).
  ExpectVecNear(Vec3(0, 4, 0), Project(Vec3(3, 4, 5), Vec3(0, 2, 0)));
  ExpectVecNear(Vec3(1.5f, 1.5f, 0), Project(Vec3(3, 0, 7), Vec3(1, 1, 0)));
  // A zero normal would mean 0 / 0, so the projection onto it is defined as zero.
  ExpectVecNear(Vec3(0.0f), Project(Vec3(3, 4, 5), Vec3(0.0f)));
}

TEST(MathUtil, ProjectOnPlaneRemovesThePartAlongTheNormal) {
  ExpectVecNear(Vec3(3, 0, 5), ProjectOnPlane(Vec3(3, 4, 5), Vec3(0, 1, 0)));
  ExpectVecNear(Vec3(3, 0, 5), ProjectOnPlane(Vec3(3, 4, 5), Vec3(0, -7, 0)));
  Vec3 v(1, 2, 3), n(1, -1, 2);
  // The two projections split a vector without loss, whatever the length of the normal.
  ExpectVecNear(v, Project(v, n) + ProjectOnPlane(v, n));
  EXPECT_NEAR(0.0f, glm::dot(ProjectOnPlane(v, n), n), kVecTolerance);
  // With a zero normal there is no part to remove, which agrees with Project returning zero.
  ExpectVecNear(v, ProjectOnPlane(v, Vec3(0.0f)));
}

// --- Scalars -------------------------------------------------------------------------------

TEST(MathUtil, RoundHalfToEven) {
  struct Case {
    float value;
    int expected;
  };
  // Some values defeat floor(value + 0.5) in float: 0.49999997 + 0.5 rounds up to 1, and 8388609 +
  // 0.5 rounds to 8388610. The other cases put ties on both sides of zero, where the even
  // neighbour wins.
  for (const Case& c : {Case{0.5f, 0}, Case{1.5f, 2}, Case{2.5f, 2}, Case{3.5f, 4},
                        Case{12.5f, 12}, Case{-0.5f, 0}, Case{-1.5f, -2}, Case{-2.5f, -2},
                        Case{0.49999997f, 0}, Case{0.50000006f, 1}, Case{1.2f, 1},
                        Case{-1.7f, -2}, Case{-1.2f, -1}, Case{7.0f, 7}, Case{-0.0f, 0},
                        Case{8388609.0f, 8388609}}) {
    EXPECT_EQ(c.expected, RoundHalfToEven(c.value)) << c.value;
  }
}

// Converting an out-of-range float or a NaN to int is undefined in C++, so these must be handled
// before the cast.
TEST(MathUtil, RoundHalfToEvenSaturatesOutOfRangeAndNaN) {
  EXPECT_EQ(INT_MAX, RoundHalfToEven(1e10f));
  EXPECT_EQ(INT_MIN, RoundHalfToEven(-1e10f));
  EXPECT_EQ(INT_MAX, RoundHalfToEven(std::numeric_limits<float>::infinity()));
  EXPECT_EQ(0, RoundHalfToEven(std::numeric_limits<float>::quiet_NaN()));
}

TEST(MathUtil, DeltaAngleIsTheShortestSignedDifference) {
  EXPECT_FLOAT_EQ(20.0f, DeltaAngle(350.0f, 10.0f));
  EXPECT_FLOAT_EQ(-20.0f, DeltaAngle(10.0f, 350.0f));
  EXPECT_FLOAT_EQ(180.0f, DeltaAngle(0.0f, 180.0f));
  // A half turn is ambiguous and is reported as +180 from either side, so the result lies above
  // -180 and up to 180.
  EXPECT_FLOAT_EQ(180.0f, DeltaAngle(0.0f, -180.0f));
  EXPECT_FLOAT_EQ(0.0f, DeltaAngle(720.0f, 0.0f));
  // More than one full turn apart: 90 + 540 = 630, less two turns of 360, gives -90.
  EXPECT_FLOAT_EQ(-90.0f, DeltaAngle(-540.0f, 90.0f));
}

TEST(MathUtil, MoveTowardsStepsWithoutOvershoot) {
  EXPECT_FLOAT_EQ(3.0f, MoveTowards(1.0f, 10.0f, 2.0f));
  EXPECT_FLOAT_EQ(-1.0f, MoveTowards(1.0f, -10.0f, 2.0f));
  EXPECT_FLOAT_EQ(10.0f, MoveTowards(9.5f, 10.0f, 2.0f));
  // A negative step leaves the value in place instead of moving it away from the target.
  EXPECT_FLOAT_EQ(1.0f, MoveTowards(1.0f, 10.0f, -2.0f));
  ExpectVecNear(Vec3(0, 0, 2), MoveTowards(Vec3(0.0f), Vec3(0, 0, 10), 2.0f));
  // The target is 5 away and the step is 6, so the result stops at the target.
  ExpectVecNear(Vec3(3, 4, 0), MoveTowards(Vec3(0.0f), Vec3(3, 4, 0), 6.0f));
  // Already there with a step of 0: dividing by the distance would give NaN.
  ExpectVecNear(Vec3(1, 1, 1), MoveTowards(Vec3(1, 1, 1), Vec3(1, 1, 1), 0.0f));
}

TEST(MathUtil, LerpAndInverseLerpClampToTheEnds) {
  EXPECT_FLOAT_EQ(5.0f, Lerp(0.0f, 10.0f, 0.5f));
  EXPECT_FLOAT_EQ(10.0f, Lerp(0.0f, 10.0f, 1.5f));
  EXPECT_FLOAT_EQ(0.0f, Lerp(0.0f, 10.0f, -1.0f));
  ExpectVecNear(Vec3(1, 2, 3), Lerp(Vec3(0.0f), Vec3(2, 4, 6), 0.5f));
  EXPECT_FLOAT_EQ(0.25f, InverseLerp(10.0f, 20.0f, 12.5f));
  // The ends may be given in falling order: (12.5 - 20) / (10 - 20) = 0.75.
  EXPECT_FLOAT_EQ(0.75f, InverseLerp(20.0f, 10.0f, 12.5f));
  EXPECT_FLOAT_EQ(1.0f, InverseLerp(10.0f, 20.0f, 30.0f));
  // Equal ends leave nothing to divide by, so the answer is 0.
  EXPECT_FLOAT_EQ(0.0f, InverseLerp(5.0f, 5.0f, 5.0f));
}

TEST(MathUtil, ClampLimitsToTheRange) {
  EXPECT_FLOAT_EQ(2.0f, Clamp(5.0f, -1.0f, 2.0f));
  EXPECT_FLOAT_EQ(-1.0f, Clamp(-5.0f, -1.0f, 2.0f));
  EXPECT_EQ(3, Clamp(3, 0, 4));
  EXPECT_EQ(0, Clamp(-3, 0, 4));
  EXPECT_FLOAT_EQ(1.0f, Clamp01(1.5f));
  EXPECT_FLOAT_EQ(0.0f, Clamp01(-0.5f));
  // Comparisons with NaN are false, so a plain clamp would let it through; here it must become 0.
  EXPECT_FLOAT_EQ(0.0f, Clamp01(std::numeric_limits<float>::quiet_NaN()));
  EXPECT_FLOAT_EQ(1.0f, Clamp01(std::numeric_limits<float>::infinity()));
}

TEST(MathUtil, ApproximatelyToleratesRoundingOnly) {
  EXPECT_TRUE(Approximately(0.1f + 0.2f, 0.3f));
  // The tolerance grows with the values: half a unit in a million passes, while one part in ten
  // thousand fails below. Near zero, where a relative tolerance shrinks to nothing, a small
  // absolute one has to accept 1e-7.
  EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f));
  EXPECT_TRUE(Approximately(0.0f, 1e-7f));
  EXPECT_FALSE(Approximately(0.0f, 1e-3f));
  EXPECT_FALSE(Approximately(1.0f, 1.0001f));
}

}  // namespace
}  // namespace lf
