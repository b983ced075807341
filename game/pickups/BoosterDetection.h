#pragma once
// BoosterDetection: a booster capsule's trigger. The kind is drawn once, when the capsule is
// created with its chunk, and its variant is shown, so the player sees what it grants; the
// first entry grants it and takes the capsule off the road.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/pickups/BoosterType.h"

namespace lf {

class BoosterEvent;

class BoosterDetection : public Component {
  LF_COMPONENT(BoosterDetection)
 public:
  std::vector<ObjectRef> boosters;  // the variant of each kind, indexed by BoosterType

  void VisitFields(FieldVisitor& v) override;
  void Awake() override;
  void OnTriggerEnter(Collider& other) override;

  BoosterType Type() const { return _type; }

 private:
  BoosterEvent& EventOfType() const;

  BoosterType _type = BoosterType::Speed;
};

}  // namespace lf
