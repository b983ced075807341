/*
 * Turns the announced target and the weapon level's settings into shots. The event handlers only
 * set state; Update reads it each frame and tests activity, then the cone, then the cooldown,
 * before Fire picks a single bullet or a burst routine. Both kinds go through ShootBullet, which
 * looks up the muzzle and the damage anew for each bullet, so a change of gun or level during a
 * burst affects the bullets still to come.
 */
#include "game/player/BulletShooter.h"

#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "game/combat/BulletController.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"
#include "game/player/WeaponUpgradeManager.h"

namespace lf {

void BulletShooter::VisitFields(FieldVisitor& v) {
  Field(v, "bulletPrefab", bulletPrefab);
  Field(v, "bulletSpeed", bulletSpeed);
  Field(v, "bulletLifeTime", bulletLifeTime);
  Field(v, "damageLayerMask", damageLayerMask);
  Field(v, "interactionLayerMask", interactionLayerMask);
  Field(v, "maxShootAngle", maxShootAngle);
  Field(v, "muzzleTransform", muzzleTransform);
  Field(v, "_upgradeManager", _upgradeManager);
}

void BulletShooter::Awake() {
  Own(EventManager::AddListener<PlayerTargetChangeEvent, &BulletShooter::OnPlayerTargetChange>(this));
  Own(EventManager::AddListener<GameOverEvent, &BulletShooter::OnGameOver>(this));
}

void BulletShooter::Start() {
  if (_upgradeManager) _cd = _upgradeManager->CurrentSettings().Cooldown();
}

void BulletShooter::OnPlayerTargetChange(PlayerTargetChangeEvent& obj) { _currentTarget = obj.Target; }

void BulletShooter::OnGameOver(GameOverEvent&) { _isActive = false; }

void BulletShooter::Update() {
  if (!_isActive || !_upgradeManager || !TargetInCone()) return;
  // The frame that runs the cooldown out does not fire; the next one in the cone does.
  if (_cd > 0.0f) {
    // May end below zero: with 0.02 s left, a 0.05 s frame gives -0.03. The overshoot is not
    // carried over, since Fire sets the cooldown afresh.
    _cd -= Time::DeltaTime();
    return;
  }
  Fire();
}

// A target on the cone's edge is outside it.
bool BulletShooter::TargetInCone() const {
  const GameObject* target = _currentTarget.Get();
  if (!target) return false;
  Vec3 toTarget = target->transform().Position() - transform().Position();
  // With maxShootAngle at 30, a target 29 degrees off the axis counts and one at 30 does not. The
  // full direction is measured, so a difference in height widens the angle too.
  return AngleBetween(transform().Forward(), toTarget) < maxShootAngle;
}

void BulletShooter::Fire() {
  const ShootingSettings& settings = _upgradeManager->CurrentSettings();
  if (settings.IsBurst())
    StartRoutine(BurstCor(settings.BulletsPerBurst(), settings.BurstCooldown()));
  else
    ShootBullet();
  // Counted from the start of a burst, not from its last bullet.
  _cd = settings.Cooldown();
}

void BulletShooter::ShootBullet() {
  const GameObject* templ = bulletPrefab.Get();
  const GameObject* muzzle = muzzleTransform.Get();
  if (!templ || !_upgradeManager) return;  // required by the field checks
  if (!muzzle) {
    // A gun model's muzzle that was destroyed while the gun still points at it.
    if (!_missingMuzzleLogged)
      Log::Warning("BulletShooter: \"%s\" has no muzzle; it holds fire", gameObject().Path().c_str());
    // Never reset, so one gun logs this at most once, even if a later muzzle is lost too.
    _missingMuzzleLogged = true;
    return;
  }
  const Transform& at = muzzle->transform();
  GameObject* shot = scene().Instantiate(*templ, at.Position(), LookRotation(at.Forward(), Vec3(0.0f, 1.0f, 0.0f)));
  if (auto* bullet = shot->GetComponent<BulletController>())
    bullet->Initialize(bulletSpeed, bulletLifeTime, _upgradeManager->CurrentSettings().Damage(), interactionLayerMask,
                       damageLayerMask);
  // Each gun model carries the sound of its class at its muzzle.
  if (const auto* sound = muzzle->GetComponent<AudioSource>()) sound->Play();
}

Routine BulletShooter::BurstCor(int bulletNum, float burstCooldown) {
  for (int i = 0; i < bulletNum; ++i) {
    ShootBullet();
    float timer = 0.0f;
    // The gap is rounded up to whole frames: 0.1 s at 0.04 s a frame takes three. At zero or less
    // no frame passes and the bullets leave together.
    while (timer < burstCooldown) {
      co_await NextFrame();
      timer += Time::DeltaTime();
    }
  }
}

}  // namespace lf
