#pragma once
// MagnetDetection: a magnet's trigger; it stays on the road and fires on every entry.
#include "engine/scene/Component.h"

namespace lf {

class MagnetDetection : public Component {
  LF_COMPONENT(MagnetDetection)
 public:
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace lf
