#pragma once
// HitStop: holds the picture still for a moment when a boss dies, so its end lands. Only the
// picture stops (FrameHold): the game's clock never sees the held time.
//
//   Awake      subscribes to BossDeathEvent.
#include "engine/scene/Component.h"

namespace lf {

class GameEvent;

class HitStop : public Component {
  LF_COMPONENT(HitStop)
 public:
  float bossDeathSeconds = 0.12f;

  void VisitFields(FieldVisitor& v) override;
  void Awake() override;

  void OnBossDeath(GameEvent&);
};

}  // namespace lf
