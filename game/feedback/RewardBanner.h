#pragma once
// RewardBanner: the payoff of a checkpoint and of a boss kill: a banner pops in across the
// screen with a title and a line under it ("CHECKPOINT!" and the level reached, "BOSS DOWN!"
// and the bounty), confetti burst out of it, and it fades. It sits on an object filling a
// screen-space canvas; the banner and its labels are laid out in content, the confetti are
// images it makes under `confettiLayer` (an object filling the canvas, listed before the banner
// so the pieces fly behind it). It runs in real seconds, so a held picture does not
// cut it short, and the confetti are thrown by a generator of its own: the game's random
// sequence never hears of them. With reduced motion the banner shows and fades, still.
//
//   Awake       hides the banner, makes `confetti` hidden pieces, subscribes to
//               PlayerCheckpointCrossEvent, EnemyKilledEvent (the bounty) and BossDeathEvent.
//   LateUpdate  pops, holds and fades the banner; throws and drops the confetti.
#include <string>
#include <vector>

#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/feedback/ScatterRandom.h"
#include "game/feedback/UiPool.h"

namespace lf {

class EnemyKilledEvent;
class GameEvent;
class PlayerCheckpointCrossEvent;
class RectTransform;

class RewardBanner : public Component {
  LF_COMPONENT(RewardBanner)
 public:
  Ref<RectTransform> banner;
  Ref<Image> bannerImage;
  Ref<TextLabel> title;
  Ref<TextLabel> line;
  Ref<RectTransform> confettiLayer;
  std::string checkpointTitle = "CHECKPOINT!";
  std::string bossTitle = "BOSS DOWN!";
  Vec4 checkpointColor{0.16f, 0.62f, 0.3f, 0.92f};
  Vec4 bossColor{0.9f, 0.45f, 0.08f, 0.92f};
  float seconds = 1.6f;     // shown in all, pop and fade included
  float popSeconds = 0.2f;
  float fadeSeconds = 0.35f;
  int confetti = 28;
  float confettiSpeed = 620.0f;    // reference pixels per second at the throw
  float confettiGravity = 1500.0f;
  float confettiSize = 14.0f;
  float confettiSeconds = 1.1f;
  std::vector<Vec4> confettiColors;

  void VisitFields(FieldVisitor& v) override;
  void Awake() override;
  void LateUpdate() override;

  void OnCheckpointCross(PlayerCheckpointCrossEvent& e);
  void OnEnemyKilled(EnemyKilledEvent& e);
  void OnBossDeath(GameEvent&);

  bool Showing() const;
  int ConfettiFlying() const { return _pool.Shown(); }

  // The line under the titles.
  static std::string LevelLine(long long level);
  static std::string BountyLine(int bounty);

 private:
  struct Piece {
    Vec2 velocity{0.0f};
    Vec4 color{1.0f};
  };
  struct Rest {
    Vec2 size{0.0f};
    float titleSize = 0.0f;
    float lineSize = 0.0f;
    Vec4 titleColor{1.0f}, titleOutline{1.0f}, lineColor{1.0f}, lineOutline{1.0f};
  };

  void Show(const std::string& heading, const std::string& under, Vec4 color);
  void Burst();
  static float PopScale(float u);
  float CanvasScale() const;
  Vec2 BannerCentre() const;
  void AnimateBanner(float dt);
  void AnimateConfetti(float dt);
  void SetFade(float alpha, float scale);

  UiPool<Image> _pool;
  std::vector<Piece> _pieces;
  Rest _rest;
  Vec4 _color{1.0f};
  float _age = -1.0f;  // below 0: not shown
  int _lastBounty = 0;
  ScatterRandom _throws{0x9E3779B9u};
};

}  // namespace lf
