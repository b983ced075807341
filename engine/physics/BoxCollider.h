#pragma once
// BoxCollider: a box centred on `center`, aligned with its object's axes.
#include "engine/physics/Collider.h"

namespace lf {

class BoxCollider final : public Collider {
  LF_COMPONENT(BoxCollider)

 public:
  Vec3 size{1.0f};  // full edge lengths in object units

  void VisitFields(FieldVisitor& v) override;
  ColliderShape Shape() const override;
};

}  // namespace lf
