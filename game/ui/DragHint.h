#pragma once
// DragHint: slides its UI object from side to side, to show a finger dragging across the
// screen. It runs in unscaled time, since it is shown while the world stands still.
//
//   OnEnable   starts from the middle of its swing.
//   Update     places the object on its swing.
#include "engine/math/Types.h"
#include "engine/scene/Component.h"

namespace lf {

class DragHint : public Component {
  LF_COMPONENT(DragHint)
 public:
  // Reference pixels from the middle to either end of the swing.
  float distance = 120.0f;
  // Seconds for a swing out and back.
  float period = 1.6f;

  void VisitFields(FieldVisitor& v) override {
    Field(v, "distance", distance);
    Field(v, "period", period);
  }

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  // The offset from the middle after `seconds` of swinging.
  float OffsetAt(float seconds) const;

 private:
  Vec2 _middle{0.0f};
  float _seconds = 0.0f;
};

}  // namespace lf
