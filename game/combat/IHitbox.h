#pragma once
// IHitbox: what a bullet damages. A receiver sits on the same scene object as the collision
// shape that bullets hit; the receiver decides what damage means (health, armor, death).
namespace lf {

class IHitbox {
 public:
  virtual ~IHitbox() = default;
  virtual void TakeDamage(int damage) = 0;
};

}  // namespace lf
