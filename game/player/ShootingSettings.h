#pragma once
// ShootingSettings: one weapon level, fixed when made: damage per bullet, seconds between
// shots (or bursts), and the burst shape. A plain value, copied freely.
namespace lf {

class ShootingSettings {
 public:
  // A burst weapon when bulletsPerBurst is above 1.
  ShootingSettings(int damage, float cooldown, int bulletsPerBurst, float burstCooldown);
  // Single shots.
  ShootingSettings(int damage, float cooldown);

  int Damage() const { return _damage; }
  float Cooldown() const { return _cooldown; }
  bool IsBurst() const { return _isBurst; }
  int BulletsPerBurst() const { return _bulletsPerBurst; }
  float BurstCooldown() const { return _burstCooldown; }

  // Damage per second, in single precision and rounded half to even; the gaps between the
  // bullets of a burst do not count.
  int GetDPS() const;

 private:
  int _damage;
  float _cooldown;
  bool _isBurst;
  int _bulletsPerBurst;
  float _burstCooldown;
};

}  // namespace lf
