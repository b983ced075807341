#pragma once
// KillZone: ends the run on every entry; the game over payload is left as it is.
#include "engine/scene/Component.h"

namespace lf {

class KillZone : public Component {
  LF_COMPONENT(KillZone)
 public:
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace lf
