#pragma once
// SphereCollider: a ball around `center`; a non-uniform object scale uses its largest axis.
#include "engine/physics/Collider.h"

namespace lf {

class SphereCollider final : public Collider {
  LF_COMPONENT(SphereCollider)

 public:
  float radius = 0.5f;  // object units

  void VisitFields(FieldVisitor& v) override;
  ColliderShape Shape() const override;
};

}  // namespace lf
