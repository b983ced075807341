#include "game/player/PlayerTypes.h"

#include <string>

#include "engine/content/ContentRules.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/player/AimController.h"
#include "game/player/PlayerDetector.h"
#include "game/player/PlayerInputManager.h"
#include "game/player/PlayerMover.h"

namespace lf {
namespace {

// The mover drives the controller by the drag its object's input manager hands out.
void CheckMover(const PlayerMover& m, RuleReport& r) {
  if (!m.gameObject().GetComponent<CharacterController>())
    r.Problem("", "expected a CharacterController on the mover's object, found none");
  if (!m.gameObject().GetComponent<PlayerInputManager>())
    r.Problem("", "expected a PlayerInputManager on the mover's object, found none");
  if (!(m.movementBorder >= 0.0f))
    r.Problem("movementBorder", "expected a distance of 0 or more, found " + std::to_string(m.movementBorder));
}

// Only a trigger volume on its own object reports entries to the detector.
void CheckDetector(const PlayerDetector& d, RuleReport& r) {
  std::vector<Collider*> shapes;
  d.gameObject().GetComponents(shapes);
  for (const Collider* c : shapes)
    if (c->isTrigger) return;
  r.Problem("", "expected a trigger volume (a collider with isTrigger) on the detector's object, found none");
}

}  // namespace

void RegisterPlayerTypes() {
  ComponentRegistry::Register<PlayerInputManager>();
  ComponentRegistry::Register<PlayerMover>();
  ComponentRegistry::Register<PlayerDetector>();
  ComponentRegistry::Register<AimController>();

  ContentRules::Add<PlayerMover>(CheckMover);
  ContentRules::Add<PlayerDetector>(CheckDetector);
}

}  // namespace lf
