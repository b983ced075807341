#pragma once
// The game's event classes: every message on the bus is one of these. Each class has one shared
// instance (GameEventsHandler); a broadcaster writes the payload fields it owns into it and
// broadcasts it, so fields it does not own keep the last value written. Construction sets every
// field to zero, false or no object.
#include "engine/scene/Ref.h"
#include "game/core/GameEvent.h"
#include "game/core/WeaponType.h"

namespace lf {

// Defined with the combat code; events only carry a reference to it.
class EnemyController;

// The three booster pickups share their payload, so one handler can serve all three classes.
class BoosterEvent : public GameEvent {
  LF_EVENT(BoosterEvent)
  void VisitPayload(EventPayloadVisitor& v) const override { v.Visit("Toggle", Toggle); }

  // True when the booster is picked up, false when its time runs out.
  bool Toggle = false;
};

class GameOverEvent final : public GameEvent {
  LF_EVENT(GameOverEvent)
  void VisitPayload(EventPayloadVisitor& v) const override {
    v.Visit("IsWin", IsWin);
  }

  // Never set; stays false.
  bool IsWin = false;
};

class PlayerCheckpointCrossEvent final : public GameEvent {
  LF_EVENT(PlayerCheckpointCrossEvent)
  void VisitPayload(EventPayloadVisitor& v) const override {
    v.Visit("Section", Section);
  }

  // The section in force when the checkpoint was crossed (0, 1 or 2).
  int Section = 0;
};

class PlayerProgressEvent final : public GameEvent {
  LF_EVENT(PlayerProgressEvent)
};

class PlayerFinishLevelEvent final : public GameEvent {
  LF_EVENT(PlayerFinishLevelEvent)
};

class LevelPreparedEvent final : public GameEvent {
  LF_EVENT(LevelPreparedEvent)
};

class LevelSpeedChangeEvent final : public GameEvent {
  LF_EVENT(LevelSpeedChangeEvent)
  void VisitPayload(EventPayloadVisitor& v) const override {
    v.Visit("Speed", Speed);
  }

  // The track's base speed.
  float Speed = 0.0f;
};

class BossSpawnEvent final : public GameEvent {
  LF_EVENT(BossSpawnEvent)
};

class BossDeathEvent final : public GameEvent {
  LF_EVENT(BossDeathEvent)
};

class EnemySpawnedEvent final : public GameEvent {
  LF_EVENT(EnemySpawnedEvent)
  void VisitPayload(EventPayloadVisitor& v) const override {
    v.VisitRef("EnemyController", EnemyController.Id());
  }

  // The enemy just created.
  Ref<lf::EnemyController> EnemyController;
};

class EnemyKilledEvent final : public GameEvent {
  LF_EVENT(EnemyKilledEvent)
  void VisitPayload(EventPayloadVisitor& v) const override {
    v.VisitRef("Transform", Transform.Id());
    v.Visit("Cost", Cost);
  }

  // The killed enemy's hit box.
  ObjectRef Transform;
  // The bounty for the kill.
  int Cost = 0;
};

class PlayerTargetChangeEvent final : public GameEvent {
  LF_EVENT(PlayerTargetChangeEvent)
  void VisitPayload(EventPayloadVisitor& v) const override {
    v.VisitRef("Target", Target.Id());
  }

  // The player's current target; empty for none.
  ObjectRef Target;
};

class PlayerTakeDamageEvent final : public GameEvent {
  LF_EVENT(PlayerTakeDamageEvent)
  void VisitPayload(EventPayloadVisitor& v) const override {
    v.Visit("Damage", Damage);
  }

  // Damage dealt to the player.
  int Damage = 0;
};

class PlayerMaxArmorChangeEvent final : public GameEvent {
  LF_EVENT(PlayerMaxArmorChangeEvent)
  void VisitPayload(EventPayloadVisitor& v) const override {
    v.Visit("MaxArmor", MaxArmor);
  }

  // The player's maximum health.
  int MaxArmor = 0;
};

class PlayerDamageChangeEvent final : public GameEvent {
  LF_EVENT(PlayerDamageChangeEvent)
  void VisitPayload(EventPayloadVisitor& v) const override {
    v.Visit("Damage", Damage);
    v.Visit("UpgradeLevel", UpgradeLevel);
  }

  // Damage per second of the weapon level in force.
  int Damage = 0;
  // The weapon level in force: bought level plus booster bonus.
  int UpgradeLevel = 0;
};

class PlayerWeaponChangeEvent final : public GameEvent {
  LF_EVENT(PlayerWeaponChangeEvent)
  void VisitPayload(EventPayloadVisitor& v) const override {
    v.VisitEnum("WeaponType", WeaponType);
  }

  // Kind of the gun model now shown.
  lf::WeaponType WeaponType = lf::WeaponType::OneHanded;
};

class PlayerChangeModelRequestEvent final : public GameEvent {
  LF_EVENT(PlayerChangeModelRequestEvent)
  void VisitPayload(EventPayloadVisitor& v) const override {
    v.Visit("Bin", Bin);
  }

  // The model asked for; true for the male model.
  bool Bin = false;
};

class PlayerModelChangeEvent final : public GameEvent {
  LF_EVENT(PlayerModelChangeEvent)
  void VisitPayload(EventPayloadVisitor& v) const override {
    v.Visit("Bin", Bin);
  }

  // The model just enabled; true for the male model.
  bool Bin = false;
};

class AmbienceChangeEvent final : public GameEvent {
  LF_EVENT(AmbienceChangeEvent)
  void VisitPayload(EventPayloadVisitor& v) const override {
    v.Visit("Number", Number);
  }

  // Never set; receivers read the ambience index from VarSaver.
  int Number = 0;
};

class MoneyCollectEvent final : public GameEvent {
  LF_EVENT(MoneyCollectEvent)
};

class ArmorCollectEvent final : public GameEvent {
  LF_EVENT(ArmorCollectEvent)
};

class MagnetActivationEvent final : public GameEvent {
  LF_EVENT(MagnetActivationEvent)
};

class SlowDownEvent final : public GameEvent {
  LF_EVENT(SlowDownEvent)
  void VisitPayload(EventPayloadVisitor& v) const override {
    v.Visit("Toggle", Toggle);
  }

  // True when the player enters water, false when it leaves.
  bool Toggle = false;
};

class BoosterSpeedCollectEvent final : public BoosterEvent {
  LF_EVENT(BoosterSpeedCollectEvent)
};

class BoosterWeaponCollectEvent final : public BoosterEvent {
  LF_EVENT(BoosterWeaponCollectEvent)
};

class BoosterMoneyCollectEvent final : public BoosterEvent {
  LF_EVENT(BoosterMoneyCollectEvent)
};

class MoneyAmountChangeEvent final : public GameEvent {
  LF_EVENT(MoneyAmountChangeEvent)
  void VisitPayload(EventPayloadVisitor& v) const override {
    v.Visit("Amount", Amount);
  }

  // The money total after the change.
  int Amount = 0;
};

class PlayerDPSUpgradeEvent final : public GameEvent {
  LF_EVENT(PlayerDPSUpgradeEvent)
  void VisitPayload(EventPayloadVisitor& v) const override {
    v.Visit("Level", Level);
  }

  // The new bought weapon level.
  int Level = 0;
};

class PlayerArmorUpgradeEvent final : public GameEvent {
  LF_EVENT(PlayerArmorUpgradeEvent)
  void VisitPayload(EventPayloadVisitor& v) const override {
    v.Visit("Level", Level);
  }

  // The new armor upgrade level.
  int Level = 0;
};

// Nothing broadcasts the five classes below; the holder makes their instances all the same.

class GameStartEvent final : public GameEvent {
  LF_EVENT(GameStartEvent)
};

class LevelFinishedSpawningEvent final : public GameEvent {
  LF_EVENT(LevelFinishedSpawningEvent)
};

class PlayerMoneyUpgradeEvent final : public GameEvent {
  LF_EVENT(PlayerMoneyUpgradeEvent)
};

class TutorialShowEvent final : public GameEvent {
  LF_EVENT(TutorialShowEvent)
};

class TutorialToggleEvent final : public GameEvent {
  LF_EVENT(TutorialToggleEvent)
  void VisitPayload(EventPayloadVisitor& v) const override {
    v.Visit("Toggle", Toggle);
  }

  bool Toggle = false;
};

}  // namespace lf
