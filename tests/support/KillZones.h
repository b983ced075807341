#pragma once
// DisarmKillZones: switches off the trigger of every kill zone in the scene so far, for runs
// where the player stands still and still crosses checkpoints and level ends. Call between
// frames, as chunks with zones keep coming. Needs lanefire_game_pickups and
// lanefire_engine_physics linked.
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/pickups/KillZone.h"

namespace lf::test {

inline void DisarmKillZones(Scene& scene) {
  for (Component* c : scene.Components())
    if (c && ComponentCast<KillZone>(c))
      if (auto* zone = c->gameObject().GetComponent<Collider>(); zone && zone->Enabled()) zone->SetEnabled(false);
}

}  // namespace lf::test
