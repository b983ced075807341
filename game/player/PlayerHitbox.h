#pragma once
// PlayerHitbox: the player's damage receiver. A hit becomes PlayerTakeDamageEvent; what the
// damage does is the health manager's business, so this holds no state and checks nothing.
#include "engine/scene/Component.h"
#include "game/combat/IHitbox.h"

namespace lf {

class PlayerHitbox : public Component, public IHitbox {
  LF_COMPONENT(PlayerHitbox)
 public:
  void TakeDamage(int damage) override;
};

}  // namespace lf
