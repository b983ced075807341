#pragma once
// TutorialController: the tutorial panel. While it shows the world stands still; the next
// press of the pointer, or of Space or Return, lets time run and hides it. A press, not a
// hold: a finger already down when the panel appeared does not end it.
//
//   OnEnable   stops time.
//   Update     on a press this frame: time runs, the panel hides.
#include <cstdint>

#include "engine/scene/Component.h"

namespace lf {

class TutorialController : public Component {
  LF_COMPONENT(TutorialController)
 public:
  void OnEnable() override;
  void Update() override;

 private:
  uint64_t _shownInFrame = 0;
};

}  // namespace lf
