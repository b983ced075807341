#pragma once
// RaycastHit: what a raycast or a shape sweep found. The pointers are valid until the next
// destruction in the scene; use them at once.
#include "engine/math/Types.h"

namespace lf {

class Collider;
class GameObject;

struct RaycastHit {
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;  // the collider's object
  GameObject* hitObject = nullptr;   // the object of the collider's rigid body, else gameObject
  Vec3 point{0.0f};                  // world
  Vec3 normal{0.0f};                 // unit, world, pointing out of the hit surface
  float distance = 0.0f;             // along the ray (or sweep), world units
};

}  // namespace lf
