#pragma once
// MoneyDetection: a coin's trigger; whatever the layers let in collects it, once.
#include "engine/scene/Component.h"

namespace lf {

class MoneyDetection : public Component {
  LF_COMPONENT(MoneyDetection)
 public:
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace lf
