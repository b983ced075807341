#pragma once
// CoinFlight: money the player earns flies to the money label as a coin: from the player for a
// coin picked up, from the enemy for a bounty. It sits on a screen-space canvas object and
// makes its coin images under it.
//
//   Awake      makes `poolSize` hidden coins and subscribes to MoneyCollectEvent and
//              EnemyKilledEvent.
//   LateUpdate moves each coin from where it started (fixed on the screen at that moment)
//              toward the target's rect, speeding up and shrinking, in real seconds.
#include <vector>

#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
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

  void VisitFields(FieldVisitor& v) override;
  void Awake() override;
  void LateUpdate() override;

  void OnMoneyCollect(GameEvent&);
  void OnEnemyKilled(EnemyKilledEvent& e);

  int Flying() const { return _pool.Shown(); }

 private:
  void Launch(const GameObject* from);
  float Scale() const;

  UiPool<Image> _pool;
  std::vector<Vec2> _starts;  // reference pixels, by pool item
};

}  // namespace lf
