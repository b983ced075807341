#pragma once
// WaterDetection: a water strip; the world slows while something is in it and speeds up again
// on every exit.
#include "engine/scene/Component.h"

namespace lf {

class WaterDetection : public Component {
  LF_COMPONENT(WaterDetection)
 public:
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

}  // namespace lf
