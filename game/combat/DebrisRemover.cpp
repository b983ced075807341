/*
 * Times how long loose physics bodies have rested or stayed out of sight, and destroys their
 * object when either of two clocks runs out. The bodies are gathered once, so one added to the
 * tree later is not watched. Update first needs a simulated body, then feeds the stillness and
 * view tests into one shared clock.
 */
#include "game/combat/DebrisRemover.h"

#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

namespace lf {
namespace {

// Only the body's origin is tested, so a large part may still show at the screen's edge and count
// as unseen. The depth test matters because a point behind the camera can also project into 0 to
// 1.
bool InView(const Camera& camera, Vec3 position) {
  Vec3 v = camera.WorldToViewportPoint(position);
  return v.z > 0.0f && v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f;
}

}  // namespace

void DebrisRemover::VisitFields(FieldVisitor& v) {
  Field(v, "restSpeed", restSpeed);
  Field(v, "removeDelay", removeDelay);
  Field(v, "maxLifeTime", maxLifeTime);
}

DebrisRemover& DebrisRemover::Ensure(GameObject& object) {
  if (auto* remover = object.GetComponent<DebrisRemover>()) return *remover;
  return *object.AddComponent<DebrisRemover>();
}

void DebrisRemover::Awake() {
  std::vector<Rigidbody*> bodies;
  gameObject().GetComponentsInChildren(bodies, /*includeInactive=*/true);
  for (Rigidbody* body : bodies) _bodies.emplace_back(body);
}

void DebrisRemover::Update() {
  // With no live bodies AllStill and AllUnseen both return true, so this check is what keeps an
  // empty tree from being removed.
  if (gameObject().IsDestroyPending() || !AnySimulated()) return;
  float dt = Time::DeltaTime();
  _loose += dt;
  // Still and unseen share the clock: 2 s at rest in view and then 1 s rolling out of view make 3
  // s. One frame that is neither starts it again from 0.
  _settled = AllStill() || AllUnseen() ? _settled + dt : 0.0f;
  if (_settled >= removeDelay || _loose >= maxLifeTime) scene().Destroy(&gameObject());
}

bool DebrisRemover::AnySimulated() const {
  for (const Ref<Rigidbody>& ref : _bodies)
    if (const Rigidbody* body = ref.Get(); body && !body->isKinematic) return true;
  return false;
}

bool DebrisRemover::AllStill() const {
  for (const Ref<Rigidbody>& ref : _bodies) {
    const Rigidbody* body = ref.Get();
    if (!body || body->isKinematic) continue;
    if (glm::length(body->Velocity()) >= restSpeed || glm::length(body->AngularVelocity()) >= restSpeed) return false;
  }
  return true;
}

// Without a main camera nothing is seen or unseen: only stillness and the life time count.
bool DebrisRemover::AllUnseen() const {
  const Camera* camera = Camera::Main(&scene());
  if (!camera) return false;
  // Unlike AllStill, this counts kinematic bodies too: a mounted part in view keeps the object
  // seen.
  for (const Ref<Rigidbody>& ref : _bodies)
    if (const Rigidbody* body = ref.Get(); body && InView(*camera, body->transform().Position())) return false;
  return true;
}

}  // namespace lf
