/*
 * Detaches the capsule from its parent, then moves it every frame until its world z falls below
 * the despawn point's.
 */
#include "game/pickups/BoosterController.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/core/VarSaver.h"

namespace lf {

void BoosterController::Start() {
  gameObject().SetParent(nullptr, true);
  _despawnPoint = VarSaver::DespawnPoint;
}

void BoosterController::Update() {
  transform().Translate(Vec3(0.0f, 0.0f, -speed * Time::DeltaTime()), Space::Self);
  GameObject* despawn = _despawnPoint.Get();
  // The travel follows the capsule's own axis, but the limit is compared in world z.
  if (despawn && transform().Position().z < despawn->transform().Position().z) scene().Destroy(&gameObject());
}

}  // namespace lf
