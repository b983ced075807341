#pragma once
// PlayerHealthManager: the player's health (1 plus the armor pieces worn) and its maximum, the
// threshold (1 plus the bought armor level). Damage, armor pickups, magnets and armor upgrades
// change health; the label and the armor pieces follow every change. Health reaching 0 ends
// the run once; pickups, magnets, upgrades and checkpoints still act after that. Health and
// the announced maximum are published in the run state (VarSaver::Run()).
//
//   Awake      subscribes; reads health and threshold back from the store (1 when absent or
//              below 1, since a run cannot start dead).
//   Start      shows the health on the label and announces the threshold as MaxArmor.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace lf {

class HealthIndicatorController;
class PlayerArmorManager;
class PlayerTakeDamageEvent;
class MagnetActivationEvent;
class ArmorCollectEvent;
class PlayerArmorUpgradeEvent;
class PlayerCheckpointCrossEvent;

class PlayerHealthManager : public Component {
  LF_COMPONENT(PlayerHealthManager)
 public:
  Ref<HealthIndicatorController> healthIndicator;
  Ref<PlayerArmorManager> armorManager;

  // State the game's other parts name as they stand (no underscore).
  int health = 1;
  int threshold = 1;

  void VisitFields(FieldVisitor& v) override;

  void Awake() override;
  void Start() override;

  void OnPlayerTakeDamage(PlayerTakeDamageEvent& obj);
  void OnArmorCollect(ArmorCollectEvent& obj);
  void OnMagnetActivation(MagnetActivationEvent& obj);
  void OnPlayerArmorUpgrade(PlayerArmorUpgradeEvent& obj);
  void OnCheckPointCross(PlayerCheckpointCrossEvent& obj);

  void BroadcastMaxArmorChangeEvent();

  int Health() const { return health; }
  // False once this component has announced the game over.
  bool IsActive() const { return _isActive; }

 private:
  // Every change of health goes through here, so the label and the armor always follow.
  void SetHealth(int value);

  bool _isActive = true;
};

}  // namespace lf
