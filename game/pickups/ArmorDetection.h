#pragma once
// ArmorDetection: an armor pickup's trigger; whatever the layers let in collects it, once.
#include "engine/scene/Component.h"

namespace lf {

class ArmorDetection : public Component {
  LF_COMPONENT(ArmorDetection)
 public:
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace lf
