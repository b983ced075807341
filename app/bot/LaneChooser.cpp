#include "app/bot/LaneChooser.h"

#include <algorithm>
#include <cmath>

namespace lf {
namespace {

constexpr float kPickupValue = 10.0f;
constexpr float kKillZoneCost = 1000.0f;
constexpr float kWaterCost = 6.0f;
constexpr float kMagnetCost = 100.0f;
constexpr float kShotCost = 60.0f;
constexpr float kMoveCost = 0.4f;     // per unit away from where the player is
constexpr float kCentreCost = 0.05f;  // per unit from the middle: room to dodge either way
// Shots are dodged when they will cross the player's line within this many seconds.
constexpr float kShotLookahead = 1.5f;
constexpr float kShotMargin = 0.35f;
// A zone still this many seconds beyond the time needed to step out of its lane only nudges.
constexpr float kZoneReaction = 0.4f;
constexpr float kZoneNudge = 0.02f;
// An enemy still alive this close ahead fires from where a shot cannot be dodged any more.
constexpr float kEnemyNear = 12.0f;
constexpr float kEnemyCost = 80.0f;
constexpr float kEnemyMargin = 0.25f;

bool Overlaps(float x, float halfWidth, float centre, float otherHalfWidth) {
  return std::fabs(x - centre) < halfWidth + otherHalfWidth;
}

}  // namespace

float LaneChooser::Choose(Vec3 player, float roadSpeed, std::span<const RoadSighting> seen) const {
  float best = std::clamp(player.x, -settings_.reach, settings_.reach);
  float bestScore = Score(best, player, roadSpeed, seen);
  // Candidates in a fixed order, so ties resolve the same way every run.
  const int count = static_cast<int>(std::lround(2.0f * settings_.reach / settings_.step));
  for (int i = 0; i <= count; ++i) {
    float x = -settings_.reach + settings_.step * static_cast<float>(i);
    float score = Score(x, player, roadSpeed, seen);
    if (score > bestScore + 1e-4f) {
      best = x;
      bestScore = score;
    }
  }
  return best;
}

float LaneChooser::Score(float x, Vec3 player, float roadSpeed, std::span<const RoadSighting> seen) const {
  float score = -kMoveCost * std::fabs(x - player.x) - kCentreCost * std::fabs(x);
  for (const RoadSighting& s : seen) {
    switch (s.kind) {
      case RoadSighting::Kind::Pickup: score += PickupScore(x, player, roadSpeed, s); break;
      case RoadSighting::Kind::KillZone: score -= ZoneScore(x, player, roadSpeed, s, kKillZoneCost); break;
      case RoadSighting::Kind::Magnet: score -= ZoneScore(x, player, roadSpeed, s, kMagnetCost); break;
      case RoadSighting::Kind::Water: score -= ZoneScore(x, player, roadSpeed, s, kWaterCost); break;
      case RoadSighting::Kind::Shot: score -= ShotScore(x, player, s); break;
      case RoadSighting::Kind::Enemy: score -= EnemyScore(x, player, s); break;
    }
  }
  return score;
}

// Worth a move only when the player can be there by the time it arrives; nearer is worth more.
float LaneChooser::PickupScore(float x, Vec3 player, float roadSpeed, const RoadSighting& s) const {
  float ahead = s.position.z - player.z;
  if (ahead < -s.halfLength || ahead > settings_.horizon) return 0.0f;
  if (!Overlaps(x, settings_.bodyHalfWidth, s.position.x, s.halfWidth)) return 0.0f;
  float secondsLeft = roadSpeed > 0.0f ? std::max(ahead, 0.0f) / roadSpeed : 1e6f;
  if (std::fabs(x - player.x) / settings_.strafeSpeed > secondsLeft) return 0.0f;
  // Right through its middle is surer than grazing its edge.
  float offCentre = std::fabs(x - s.position.x) / (settings_.bodyHalfWidth + s.halfWidth);
  return kPickupValue * (1.0f - 0.6f * offCentre) / (1.0f + 0.1f * std::max(ahead, 0.0f));
}

// A zone costs where it overlaps the candidate; one that arrives too soon to steer round also
// walls off the candidates on its far side.
float LaneChooser::ZoneScore(float x, Vec3 player, float roadSpeed, const RoadSighting& s, float weight) const {
  float ahead = s.position.z - player.z;
  if (ahead < -s.halfLength - 0.5f || ahead > settings_.horizon) return 0.0f;
  float nearness = 1.0f / (1.0f + 0.05f * std::max(ahead - s.halfLength, 0.0f));
  const float margin = 0.3f;
  float secondsLeft = roadSpeed > 0.0f ? std::max(ahead - s.halfLength, 0.0f) / roadSpeed : 1e6f;
  if (Overlaps(x, settings_.bodyHalfWidth + margin, s.position.x, s.halfWidth)) {
    // In its lane with time to step out before it comes: only a nudge to leave, so that a
    // shell can be dodged into a lane that a far zone will need cleared later.
    float toLeave = (settings_.bodyHalfWidth + margin + s.halfWidth - std::fabs(x - s.position.x)) / settings_.strafeSpeed;
    float weightNow = secondsLeft > toLeave + kZoneReaction ? kZoneNudge : 1.0f;
    return weight * weightNow * nearness;
  }
  float lo = s.position.x - s.halfWidth, hi = s.position.x + s.halfWidth;
  bool crosses = (player.x < lo && x > hi) || (player.x > hi && x < lo) ||
                 Overlaps(player.x, settings_.bodyHalfWidth, s.position.x, s.halfWidth);
  if (crosses) {
    float needed = std::fabs(x - player.x) / settings_.strafeSpeed;
    if (needed > secondsLeft) return weight * nearness;
  }
  return 0.0f;
}

// Where the shot will be when it reaches the player's line (straight-line flight).
float LaneChooser::ShotScore(float x, Vec3 player, const RoadSighting& s) const {
  if (s.blast > 0.0f && s.fall > 0.5f) return ShellScore(x, player, s);
  float ahead = s.position.z - player.z;
  float closing = -s.velocity.z;
  float seconds = 0.0f;
  if (std::fabs(ahead) > 0.5f) {
    if (closing <= 0.1f) return 0.0f;  // flying away, or standing still ahead
    seconds = ahead / closing;
  }
  if (seconds < 0.0f || seconds > kShotLookahead) return 0.0f;
  float crossX = s.position.x + s.velocity.x * seconds;
  if (!Overlaps(x, settings_.bodyHalfWidth + kShotMargin + s.blast, crossX, s.halfWidth)) return 0.0f;
  return kShotCost / (0.25f + seconds);
}

// A falling shell hurts around the point where it reaches the ground.
float LaneChooser::ShellScore(float x, Vec3 player, const RoadSighting& s) const {
  // y + vy t - fall t^2 / 2 = 0, the later root.
  float vy = s.velocity.y, y = std::max(s.position.y, 0.0f);
  float seconds = (vy + std::sqrt(vy * vy + 2.0f * s.fall * y)) / s.fall;
  if (seconds > kShotLookahead) return 0.0f;
  Vec3 impact = s.position + s.velocity * seconds;
  if (std::fabs(impact.z - player.z) > s.blast + settings_.bodyHalfWidth) return 0.0f;
  if (!Overlaps(x, settings_.bodyHalfWidth + kShotMargin + s.blast, impact.x, s.halfWidth)) return 0.0f;
  return kShotCost / (0.25f + seconds);
}

// Its gun fires straight down its lane; the nearer it comes, the less time a shot gives.
float LaneChooser::EnemyScore(float x, Vec3 player, const RoadSighting& s) const {
  float ahead = s.position.z - player.z;
  if (ahead < -s.halfLength || ahead > kEnemyNear) return 0.0f;
  if (!Overlaps(x, settings_.bodyHalfWidth + kEnemyMargin, s.position.x, s.halfWidth)) return 0.0f;
  return kEnemyCost * (1.0f - std::max(ahead, 0.0f) / kEnemyNear);
}

}  // namespace lf
