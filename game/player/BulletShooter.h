#pragma once
// BulletShooter: the player's gun. While the current target stands strictly inside the cone
// of maxShootAngle degrees around the gun's forward axis, the cooldown runs down; the first
// such frame after it has run out fires one shot (a single bullet or a burst, as the weapon
// level in force says) from the muzzle, along the muzzle's forward axis; each bullet plays the
// muzzle's AudioSource, when it has one. Without a target in
// the cone the cooldown holds its value. After game over it never fires again.
//
//   Awake      subscribes to PlayerTargetChangeEvent and GameOverEvent.
//   Start      the cooldown starts full, from the level in force: the first shot waits.
//   Update     the count-down and the shot.
//   OnDestroy  a burst that has begun completes (its routine ends with the gun).
#include "engine/scene/AssetRef.h"
#include "engine/scene/Component.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/Ref.h"

namespace lf {

class GameOverEvent;
class PlayerTargetChangeEvent;
class WeaponUpgradeManager;

class BulletShooter : public Component {
  LF_COMPONENT(BulletShooter)
 public:
  TemplateRef bulletPrefab;  // a BulletController template
  float bulletSpeed = 40.0f;
  float bulletLifeTime = 1.5f;
  LayerMask damageLayerMask;
  LayerMask interactionLayerMask;
  float maxShootAngle = 30.0f;  // half-angle of the firing cone, degrees
  // The muzzle of the gun model in hand; the gun model manager replaces it with the model.
  ObjectRef muzzleTransform;
  Ref<WeaponUpgradeManager> _upgradeManager;

  void VisitFields(FieldVisitor& v) override;

  void Awake() override;
  void Start() override;
  void Update() override;

  void OnPlayerTargetChange(PlayerTargetChangeEvent& obj);
  void OnGameOver(GameOverEvent& obj);

  void SetMuzzleTransform(GameObject* muzzle) { muzzleTransform = muzzle; }
  // One bullet from the muzzle with the damage of the level in force.
  void ShootBullet();
  // bulletNum bullets, burstCooldown seconds apart; the first leaves at once.
  Routine BurstCor(int bulletNum, float burstCooldown);

  float Cooldown() const { return _cd; }
  bool IsActive() const { return _isActive; }

 private:
  bool TargetInCone() const;
  void Fire();

  float _cd = 0.0f;
  ObjectRef _currentTarget;
  bool _isActive = true;
  bool _missingMuzzleLogged = false;
};

}  // namespace lf
