#pragma once
// EnemyController: ties the components of one enemy together. It announces the enemy when it
// is created; the enemy manager answers inside that broadcast by calling Initialize with the
// player's stats, so the enemy is scaled before any of its per-frame work. At death it runs the
// death sequence and removes the enemy's object five seconds of game time later.
//
//   Awake      broadcasts EnemySpawnedEvent with itself (no manager: the enemy keeps its
//              designer-set health and gun damage and never dies, see EnemyHealthManager).
//
// The death sequence, in order: gun off, death effect, the killed event's Transform set to the
// hitbox object, hitbox object deactivated (no later ray, overlap or trigger reaches it), the
// bounty Cost = bountyMultiplier x gun damage x maximum health (single precision, left to
// right, truncated), EnemyKilledEvent broadcast, DelayDestroy(5) started. It all runs inside
// the TakeDamage call of the killing bullet.
#include "engine/scene/Component.h"
#include "engine/scene/Connections.h"
#include "engine/scene/Ref.h"

namespace lf {

class EnemyBulletShooter;
class EnemyEffectController;
class EnemyHealthManager;

class EnemyController : public Component {
  LF_COMPONENT(EnemyController)
 public:
  Ref<EnemyHealthManager> enemyHealthManager;
  Ref<EnemyBulletShooter> enemyShooter;
  Ref<EnemyEffectController> enemyEffectController;
  ObjectRef enemyHitbox;  // carries the EnemyHitBox and the shape bullets and targeting see
  float bountyMultiplier = 0.0f;

  void VisitFields(FieldVisitor& v) override;
  void Awake() override;

  // In order: health from playerDamage, the gun's damage from playerMaxArmor, then listening
  // for the death.
  void Initialize(int playerDamage, int playerMaxArmor, float playerSpeed);

  // Seconds the body stays after the death.
  static constexpr float kBodyStaySeconds = 5.0f;

 protected:
  virtual void OnEnemyDeathEvent();

 private:
  int Bounty() const;
  Routine DelayDestroy(float time);

  // Apart from the ones it owns for teardown, so a second Initialize replaces it.
  Connections _deathListener;
};

}  // namespace lf
