#pragma once
// HitStop: holds the picture still for a moment when a boss dies, so its end lands. Only the
// picture stops (FrameHold): the game's clock never sees the held time.
//
//   Awake      subscribes to BossDeathEvent.
//   OnDestroy  unsubscribes.
#include "engine/scene/Component.h"
#include "game/core/EventSubscriptions.h"

namespace lf {

class GameEvent;

class HitStop : public Component {
  LF_COMPONENT(HitStop)
 public:
  float bossDeathSeconds = 0.12f;

  void VisitFields(FieldVisitor& v) override;
  void Awake() override;
  void OnDestroy() override;

  void OnBossDeath(GameEvent&);

 private:
  EventSubscriptions _subscriptions;
};

}  // namespace lf
