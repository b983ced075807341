#pragma once
// CapsuleCollider: a capsule around `center` along one of its object's axes.
#include "engine/physics/Collider.h"

namespace lf {

enum class CapsuleDirection : int { X, Y, Z };

template <>
struct EnumNames<CapsuleDirection> {
  static constexpr const char* names[] = {"X", "Y", "Z"};
};

class CapsuleCollider final : public Collider {
  LF_COMPONENT(CapsuleCollider)

 public:
  float radius = 0.5f;  // object units
  float height = 2.0f;  // end to end, caps included; below 2 x radius it is a ball
  CapsuleDirection direction = CapsuleDirection::Y;

  void VisitFields(FieldVisitor& v) override;
  ColliderShape Shape() const override;
};

}  // namespace lf
