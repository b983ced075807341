#pragma once
// CheckPointDetection: the checkpoint gate, the run's save point. Its first entry announces
// the section just completed (the receivers store their values and advance the section), counts
// the crossing in "PlayedLevels", saves the store, and celebrates when a cycle of sections
// begins again. It never fires twice.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace lf {

class ParticleEffect;

class CheckPointDetection : public Component {
  LF_COMPONENT(CheckPointDetection)
 public:
  Ref<ParticleEffect> _effect;  // the celebration when section 2 is completed

  void VisitFields(FieldVisitor& v) override;
  void Awake() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  void BroadcastCheckpointCross();
  static void CountPlayedLevel();

  Ref<Collider> _trigger;
};

}  // namespace lf
