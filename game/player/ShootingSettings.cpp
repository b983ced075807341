/*
 * Builds one weapon level and derives its damage per second, counting a whole burst against a
 * single cooldown.
 */
#include "game/player/ShootingSettings.h"

#include "engine/math/MathUtil.h"
#include "engine/math/Saturating.h"

namespace lf {

ShootingSettings::ShootingSettings(int damage, float cooldown, int bulletsPerBurst, float burstCooldown)
    : _damage(damage),
      _cooldown(cooldown),
      _isBurst(bulletsPerBurst > 1),
      _bulletsPerBurst(bulletsPerBurst),
      _burstCooldown(burstCooldown) {}

ShootingSettings::ShootingSettings(int damage, float cooldown) : ShootingSettings(damage, cooldown, 0, 0.0f) {}

int ShootingSettings::GetDPS() const {
  // Single shots store 0 bullets, which must count as 1 here. Damage 2 at 0.222 seconds gives
  // about 9.009, so 9.
  int bullets = _bulletsPerBurst > 1 ? _bulletsPerBurst : 1;
  return RoundHalfToEven(static_cast<float>(MultiplySaturated(_damage, bullets)) / _cooldown);
}

}  // namespace lf
