/*
 * Swaps two materials on the road's renderer to match VarSaver::AmbienceNumber, once on waking and
 * again on each AmbienceChangeEvent. AmbienceManager writes that number before it broadcasts, so
 * the handler reads the new one.
 */
#include "game/track/PlaneController.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"
#include "game/core/VarSaver.h"

namespace lf {

void PlaneController::Awake() {
  Own(EventManager::AddListener<AmbienceChangeEvent, &PlaneController::OnAmbienceChange>(this));
  _renderer = gameObject().GetComponent<MeshRenderer>();
  ChangeMaterials();
}

void PlaneController::OnAmbienceChange(AmbienceChangeEvent&) { ChangeMaterials(); }

void PlaneController::ChangeMaterials() {
  MeshRenderer* renderer = _renderer.Get();
  if (!renderer) return;  // content guarantees a renderer with two slots
  size_t index = static_cast<size_t>(VarSaver::AmbienceNumber);
  // A negative number becomes a huge size_t and fails this test too, leaving the present materials
  // in place.
  if (index >= roadMaterials.size() || index >= borderMaterials.size()) return;
  // Edit a local list and hand it back whole, so any slots past the first two keep their
  // materials.
  MeshRenderer::MaterialList materials = renderer->GetMaterials();
  if (materials.size() < 2) materials.resize(2);
  materials[1] = roadMaterials[index];
  materials[0] = borderMaterials[index];
  renderer->SetMaterials(std::move(materials));
}

}  // namespace lf
