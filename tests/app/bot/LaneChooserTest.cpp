#include "app/bot/LaneChooser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace lf {
namespace {

using Kind = RoadSighting::Kind;

constexpr float kRoadSpeed = 12.0f;

RoadSighting Seen(Kind kind, float x, float z, float halfWidth = 0.6f, Vec3 velocity = Vec3(0.0f, 0.0f, -kRoadSpeed)) {
  return RoadSighting{kind, Vec3(x, 1.0f, z), halfWidth, 0.6f, velocity};
}

// A shell arcing down: it hurts over `blast` around where it lands.
RoadSighting Shell(float x, float y, float z, float blast) {
  RoadSighting s = Seen(Kind::Shot, x, z, 0.15f, Vec3(0.0f, 0.0f, -11.2f));
  s.position.y = y;
  s.fall = 9.8f;
  s.blast = blast;
  return s;
}

struct Case {
  const char* name;
  float playerX;
  std::vector<RoadSighting> seen;
  float lowest;   // the chosen x lies in [lowest, highest]
  float highest;
};

class LaneChooserCases : public ::testing::TestWithParam<Case> {};

TEST_P(LaneChooserCases, SteersWhereAFairPlayerWould) {
  const Case& c = GetParam();
  LaneChooser chooser;
  float x = chooser.Choose(Vec3(c.playerX, 0.6f, 0.0f), kRoadSpeed, c.seen);
  EXPECT_GE(x, c.lowest) << c.name;
  EXPECT_LE(x, c.highest) << c.name;
}

const Case kCases[] = {
    {"KeepsItsLineOnAnEmptyRoad", 1.0f, {}, 1.0f, 1.0f},
    {"GoesForACoinInReach", 0.0f, {Seen(Kind::Pickup, -2.0f, 15.0f)}, -2.6f, -1.4f},
    // Two seconds of strafe are needed and a third of a second is left.
    {"LetsACoinItCannotReachInTimeGo", -3.0f, {Seen(Kind::Pickup, 3.0f, 4.0f)}, -3.0f, -3.0f},
    {"PrefersTheNearerOfTwoCoins", 0.0f, {Seen(Kind::Pickup, -2.0f, 30.0f), Seen(Kind::Pickup, 2.0f, 10.0f)}, 1.4f, 2.6f},
    {"GivesUpACoinBehindAKillZone", -2.0f, {Seen(Kind::KillZone, 0.5f, 20.0f, 1.5f), Seen(Kind::Pickup, 0.5f, 22.0f)}, -3.0f, -1.0f},
    // Too close to cross: the coin on the far side is walled off.
    {"DoesNotCrossAKillZoneAboutToArrive", -2.5f, {Seen(Kind::KillZone, 0.0f, 1.5f, 1.5f), Seen(Kind::Pickup, 2.5f, 12.0f)}, -3.0f, -2.2f},
    {"StaysClearOfAMagnet", 0.0f, {Seen(Kind::Magnet, 0.0f, 8.0f)}, -3.0f, -1.0f},
    // Its next shot would leave the muzzle a few units off: out of its lane in time.
    {"StepsOutOfTheLaneOfAnEnemyAboutToPass", 0.2f, {Seen(Kind::Enemy, 0.0f, 5.0f, 0.4f)}, 0.85f, 3.0f},
    {"KeepsItsLineBesideAnEnemyAboutToPass", 1.5f, {Seen(Kind::Enemy, 0.0f, 5.0f, 0.4f)}, 1.5f, 1.5f},
    {"KeepsOutOfWaterWhereItCan", 1.0f, {Seen(Kind::Water, 1.5f, 5.0f, 2.0f)}, -3.0f, -1.2f},
    {"StepsOutOfTheWayOfAShot", 0.5f, {Seen(Kind::Shot, 0.0f, 12.0f, 0.1f, Vec3(0.0f, 0.0f, -20.0f))}, 0.85f, 1.5f},
    // From 3 units up it lands in about 0.8 s, right where the player stands.
    {"LeavesTheBlastOfAShellAboutToLand", 0.5f, {Shell(0.0f, 3.0f, 8.7f, 2.0f)}, 2.9f, 3.0f},
    // Kill zones in both outer lanes, over a second away: time enough to dodge into one and out.
    {"DodgesAShellIntoTheLaneOfAKillZoneStillFarOff", 0.0f,
     {Shell(0.0f, 3.0f, 8.7f, 2.0f), Seen(Kind::KillZone, -2.6f, 13.0f, 1.5f), Seen(Kind::KillZone, 2.6f, 19.0f, 1.5f)},
     2.9f, 3.0f},
    {"StaysPutForAShellLandingFarBehind", 0.5f, {Shell(0.0f, 3.0f, 3.0f, 2.0f)}, 0.5f, 0.5f},
    {"IgnoresAShotFlyingAway", 0.0f, {Seen(Kind::Shot, 0.0f, 5.0f, 0.1f, Vec3(0.0f, 0.0f, 30.0f))}, 0.0f, 0.0f},
    {"IgnoresWhatIsBehind", 0.0f, {Seen(Kind::Pickup, 2.0f, -5.0f), Seen(Kind::KillZone, 0.0f, -6.0f, 1.5f)}, 0.0f, 0.0f},
};

INSTANTIATE_TEST_SUITE_P(LaneChooser, LaneChooserCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A second away: too close to put off, far enough to step out from anywhere.
TEST(LaneChooser, NeverPicksAnXInsideAKillZoneAboutToComeNorOutsideItsReach) {
  LaneChooser chooser;
  for (float zoneX = -3.0f; zoneX <= 3.0f; zoneX += 0.5f)
    for (float playerX = -3.0f; playerX <= 3.0f; playerX += 1.0f) {
      std::vector<RoadSighting> seen{Seen(Kind::KillZone, zoneX, 12.0f, 1.5f)};
      float x = chooser.Choose(Vec3(playerX, 0.6f, 0.0f), kRoadSpeed, seen);
      EXPECT_GE(std::fabs(x - zoneX), 1.5f + chooser.settings().bodyHalfWidth) << "zone " << zoneX << ", player " << playerX;
      EXPECT_LE(std::fabs(x), chooser.settings().reach);
    }
}

TEST(LaneChooser, AShotOnCourseCostsMoreThanOneThatWillMiss) {
  LaneChooser chooser;
  Vec3 player(0.0f, 0.6f, 0.0f);
  // Fired from the right toward where the player stands, arriving in half a second.
  std::vector<RoadSighting> seen{Seen(Kind::Shot, 4.0f, 10.0f, 0.1f, Vec3(-8.0f, 0.0f, -20.0f))};
  EXPECT_LT(chooser.Score(0.0f, player, kRoadSpeed, seen), chooser.Score(2.5f, player, kRoadSpeed, seen));
}

}  // namespace
}  // namespace lf
