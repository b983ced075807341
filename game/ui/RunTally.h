#pragma once
// RunTally: the figures of the run since the scene loaded, for the lose panel to sum up: the
// distance run (the road that went by, in world units, that is metres), the enemies and bosses
// killed, and the coins picked up. Counting stops at game over, so the figures are those of
// the run that ended.
//
//   Awake    subscribes.
//   Update   adds the road that went by in this frame.
#include "engine/scene/Component.h"

namespace lf {

class EnemyKilledEvent;
class GameOverEvent;
class MoneyCollectEvent;

class RunTally : public Component {
  LF_COMPONENT(RunTally)
 public:
  void Awake() override;
  void Update() override;

  float Distance() const { return _distance; }
  int Kills() const { return _kills; }
  int Coins() const { return _coins; }

  void OnEnemyKilled(EnemyKilledEvent& obj);
  void OnMoneyCollect(MoneyCollectEvent& obj);
  void OnGameOver(GameOverEvent& obj);

 private:
  float _distance = 0.0f;
  int _kills = 0;
  int _coins = 0;
  bool _over = false;
};

}  // namespace lf
