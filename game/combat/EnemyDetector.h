#pragma once
// EnemyDetector: a trigger volume that switches its enemy's gun on at the first entry, then
// disables itself, so it acts once. Which shapes can enter is a matter of the layers.
//
//   Awake           keeps the trigger volume on its own object.
//   OnTriggerEnter  gun on, trigger off; entries after that (even of the same physics step)
//                   change nothing.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace lf {

class Collider;
class EnemyBulletShooter;
class GameObject;

class EnemyDetector : public Component {
  LF_COMPONENT(EnemyDetector)
 public:
  Ref<EnemyBulletShooter> bulletShooter;

  void VisitFields(FieldVisitor& v) override;
  void Awake() override;
  void OnTriggerEnter(Collider& other) override;

  // The first trigger volume among the object's shapes; the content rules ask for one.
  static Collider* FindTrigger(const GameObject& object);

 private:
  Ref<Collider> _trigger;
};

}  // namespace lf
