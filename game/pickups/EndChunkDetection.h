#pragma once
// EndChunkDetection: the level-end trigger of sections 1 and 2; its first entry brings the
// section's boss, and it never fires again.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace lf {

class EndChunkDetection : public Component {
  LF_COMPONENT(EndChunkDetection)
 public:
  void Awake() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  Ref<Collider> _trigger;
};

}  // namespace lf
