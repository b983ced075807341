/*
 * Detaches the object from its parent in Start, then moves it every Update and destroys it once
 * its z falls below that of the despawn point found at the start.
 */
#include "game/pickups/BoosterController.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/track/InfiniteChunkPlacer.h"

namespace lf {
namespace {

ObjectRef FindDespawnPoint(const Scene& scene) {
  // The first placer in the scene's component order wins; the empty ref returned otherwise turns
  // off the despawn check in Update.
  for (Component* c : scene.Components())
    if (auto* placer = dynamic_cast<InfiniteChunkPlacer*>(c)) return placer->despawnPoint;
  return {};
}

}  // namespace

void BoosterController::Start() {
  gameObject().SetParent(nullptr, true);
  _despawnPoint = FindDespawnPoint(scene());
}

void BoosterController::Update() {
  transform().Translate(Vec3(0.0f, 0.0f, -speed * Time::DeltaTime()), Space::Self);
  GameObject* despawn = _despawnPoint.Get();
  if (despawn && transform().Position().z < despawn->transform().Position().z) scene().Destroy(&gameObject());
}

}  // namespace lf
