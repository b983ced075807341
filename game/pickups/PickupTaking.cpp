/*
 * Retires a touched pickup in two steps, because destruction waits for the frame's end while
 * further entries could still arrive.
 */
#include "game/pickups/PickupTaking.h"

#include <vector>

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace lf {

void TakePickup(Component& trigger) {
  GameObject& object = trigger.gameObject();
  std::vector<Collider*> volumes;
  object.GetComponents(volumes);
  for (Collider* volume : volumes) volume->SetEnabled(false);
  // A trigger object without a parent counts as the whole pickup.
  GameObject* pickup = object.Parent() ? object.Parent() : &object;
  trigger.scene().Destroy(pickup);
}

}  // namespace lf
