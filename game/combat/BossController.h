#pragma once
// BossController: the boss's entry. From the moment it exists the boss stands at its spawn
// point at height 0, then drives in a straight line to endPos over kEntrySeconds of game time
// and stays there. The move follows scaled time, so a time scale of 0 holds it, and its last
// step places the boss exactly on endPos whatever the frame rate.
//
//   Awake  starts SetInPosCor(kEntrySeconds); its first placement happens there and then,
//          inside the spawner's Instantiate.
#include "engine/math/Types.h"
#include "engine/scene/Component.h"

namespace lf {

class BossController : public Component {
  LF_COMPONENT(BossController)
 public:
  Vec3 endPos{0.0f};  // the fighting position, world coordinates

  static constexpr float kEntrySeconds = 4.0f;

  void VisitFields(FieldVisitor& v) override;
  void Awake() override;

  Routine SetInPosCor(float time);
};

}  // namespace lf
