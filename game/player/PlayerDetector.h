#pragma once
// PlayerDetector: the player's target list. Every shape that enters its trigger volume joins
// the list; after every entry, exit and kill the list is sorted by world z (nearest along the
// track first, ties keep their order) and its first entry is announced as the target.
//
//   Awake           subscribes to EnemyKilledEvent and PlayerModelChangeEvent.
//   OnTriggerEnter  appends the other shape's object, then sorts and announces.
//   OnTriggerExit   removes its first occurrence (if any), then sorts and announces.
//
// An object destroyed inside the volume sends no exit; it leaves the list at the next sort.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace lf {

class EnemyKilledEvent;
class PlayerModelChangeEvent;

class PlayerDetector : public Component {
  LF_COMPONENT(PlayerDetector)
 public:
  void Awake() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  void OnEnemyKilled(EnemyKilledEvent& obj);
  // A model enabled (or swapped) hears the current target again; the list is not re-sorted.
  void OnPlayerModelChange(PlayerModelChangeEvent& obj);

  // In the order of the last sort.
  const std::vector<ObjectRef>& Targets() const { return _targets; }

 private:
  void Remove(const ObjectRef& target);
  void UpdateList();
  void BroadcastTargetChange();

  std::vector<ObjectRef> _targets;
};

}  // namespace lf
