#pragma once
// DebrisRemover: removes its object once the loose bodies in its tree have lain still, or been
// out of the main camera's view, for removeDelay seconds of game time, so that the wrecks and
// ragdolls thrown loose by deaths do not pile up over a long run. It waits while no body of
// its tree is simulated (a part still mounted on its boss, a gunner still at his gun). A body
// that never settles in view (rolling along the road) goes maxLifeTime seconds after it was
// set loose.
//
// Designers may put it on a loose part with their own timings; a death effect that detaches
// a part without one adds one with the defaults.
//
//   Awake   keeps the bodies of its tree.
//   Update  the counts above; destroys its object when one runs out.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace lf {

class Rigidbody;

class DebrisRemover : public Component {
  LF_COMPONENT(DebrisRemover)
 public:
  float restSpeed = 0.25f;    // units (and radians) per second below which a body lies still
  float removeDelay = 3.0f;   // seconds still or unseen before the object goes
  float maxLifeTime = 20.0f;  // seconds loose before it goes regardless

  void VisitFields(FieldVisitor& v) override;
  void Awake() override;
  void Update() override;

  // The object with a remover on it: the one it had, or a new one with the defaults.
  static DebrisRemover& Ensure(GameObject& object);

 private:
  bool AnySimulated() const;
  bool AllStill() const;
  bool AllUnseen() const;

  std::vector<Ref<Rigidbody>> _bodies;
  float _loose = 0.0f;    // seconds since a body of the tree was first simulated
  float _settled = 0.0f;  // seconds in a row still or unseen
};

}  // namespace lf
