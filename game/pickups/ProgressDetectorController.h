#pragma once
// ProgressDetectorController: one step of the level's progress bar per entry (one marker per level chunk).
#include "engine/scene/Component.h"

namespace lf {

class ProgressDetectorController : public Component {
  LF_COMPONENT(ProgressDetectorController)
 public:
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace lf
