#pragma once
// CoinFlight: money the player earns flies to the money label as a coin: from the player for a
// coin picked up, from the enemy for a bounty; a boss's bounty bursts out of the wreck as a
// shower of `bossCoins` that then fly in one after another. It sits on a screen-space canvas
// object and makes its coin images under it. The shower's scatter comes from a generator of
// its own, never the game's random sequence.
//
//   Awake      makes `poolSize` hidden coins and subscribes to MoneyCollectEvent,
//              EnemyKilledEvent and BossDeathEvent.
//   LateUpdate moves each coin from where it started (fixed on the screen at that moment), out
//              to its scatter point for a shower's coin, then toward the target's rect,
//              speeding up and shrinking, in real seconds.
#include <vector>

#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/feedback/ScatterRandom.h"
#include "game/feedback/UiPool.h"

namespace lf {

class EnemyKilledEvent;
class GameEvent;
class RectTransform;

class CoinFlight : public Component {
  LF_COMPONENT(CoinFlight)
 public:
  ObjectRef player;
  Ref<RectTransform> target;
  AssetRef<Sprite> coinSprite;  // may stay empty: a plain square
  Vec4 color{1.0f, 0.82f, 0.2f, 1.0f};
  int poolSize = 8;
  float size = 44.0f;  // reference pixels at the start
  float seconds = 0.55f;
  float startHeight = 1.2f;  // units above the player or the enemy where the coin sets off
  int bossCoins = 6;
  float burstRadius = 130.0f;  // reference pixels the shower spreads out to
  float burstSeconds = 0.3f;
  float stagger = 0.04f;       // seconds between the shower's coins setting off for the label

  void VisitFields(FieldVisitor& v) override;
  void Awake() override;
  void LateUpdate() override;

  void OnMoneyCollect(GameEvent&);
  void OnEnemyKilled(EnemyKilledEvent& e);
  void OnBossDeath(GameEvent&);

  int Flying() const { return _pool.Shown(); }

 private:
  struct Flight {
    Vec2 start{0.0f};    // reference pixels
    Vec2 scatter{0.0f};  // where a shower's coin bursts out to, from the start
    float burst = 0.0f;  // seconds out to the scatter point, then the flight in
  };

  // The screen point a coin from `from` sets off at; false when it is not on screen.
  bool StartOf(const GameObject* from, Vec2& start) const;
  Flight* Launch(Vec2 start);
  float Scale() const;

  UiPool<Image> _pool;
  std::vector<Flight> _flights;  // by pool item
  Vec2 _lastKill{0.0f};
  bool _lastKillShown = false;
  ScatterRandom _scatter{0x85EBCA6Bu};
};

}  // namespace lf
