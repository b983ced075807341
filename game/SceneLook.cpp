/*
 * Classifies scene objects by the components they carry and reads a few facts from them, keeping
 * no state of its own. The queries look at the object itself, up its parents, down its children or
 * across the scene's roots, depending on where the deciding component sits.
 */
#include "game/SceneLook.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RichTextLabel.h"
#include "game/combat/BossHealthManager.h"
#include "game/combat/BulletController.h"
#include "game/combat/EnemyController.h"
#include "game/combat/EnemyHealthManager.h"
#include "game/combat/ExplosiveBulletController.h"
#include "game/combat/HealthIndicatorController.h"
#include "game/pickups/ArmorDetection.h"
#include "game/pickups/BoosterDetection.h"
#include "game/pickups/CheckPointDetection.h"
#include "game/pickups/EndChunkDetection.h"
#include "game/pickups/KillZone.h"
#include "game/pickups/MagnetDetection.h"
#include "game/pickups/MoneyDetection.h"
#include "game/pickups/WaterDetection.h"
#include "game/player/PlayerMover.h"
#include "game/track/Chunk.h"
#include "game/track/InfiniteChunkPlacer.h"

namespace lf {
namespace {

bool IsPickup(const GameObject& object) {
  return object.GetComponent<MoneyDetection>() || object.GetComponent<ArmorDetection>() ||
         object.GetComponent<BoosterDetection>();
}

// KindOf asks this only after it has found a BulletController.
SceneLook::Kind ShotKind(const GameObject& object) {
  return object.GetComponent<ExplosiveBulletController>() ? SceneLook::Kind::Shell : SceneLook::Kind::Shot;
}

}  // namespace

SceneLook::Kind SceneLook::KindOf(const GameObject& object) {
  if (object.GetComponent<PlayerMover>()) return Kind::Player;
  // A world-space canvas falls through to the tests below and ends as Other if none of them
  // matches.
  if (auto* canvas = object.GetComponent<Canvas>(); canvas && canvas->renderMode == CanvasRenderMode::ScreenSpace)
    return Kind::ScreenCanvas;
  // BossHealthManager only refines an enemy: without an EnemyController it does not make an object
  // a Boss.
  if (object.GetComponent<EnemyController>()) return object.GetComponent<BossHealthManager>() ? Kind::Boss : Kind::Enemy;
  if (IsPickup(object)) return Kind::Pickup;
  if (object.GetComponent<MagnetDetection>()) return Kind::Magnet;
  if (object.GetComponent<KillZone>()) return Kind::KillZone;
  if (object.GetComponent<WaterDetection>()) return Kind::Water;
  if (object.GetComponent<BulletController>()) return ShotKind(object);
  if (object.GetComponent<CheckPointDetection>()) return Kind::Checkpoint;
  if (object.GetComponent<EndChunkDetection>()) return Kind::LevelEnd;
  return Kind::Other;
}

bool SceneLook::IsRoadChunk(const GameObject& object) { return object.GetComponent<Chunk>() != nullptr; }

SceneLook::HealthLabel SceneLook::HealthLabelOf(const GameObject& character) {
  auto* indicator = character.GetComponentInChildren<HealthIndicatorController>(true);
  if (!indicator) return {};
  return {&indicator->gameObject(), indicator->healthText.Get()};
}

// The search starts at the part itself, and a null part gives null.
const GameObject* SceneLook::EnemyOf(const GameObject* part) {
  for (const GameObject* o = part; o; o = o->Parent())
    if (o->GetComponent<EnemyController>()) return o;
  return nullptr;
}

int SceneLook::FullHealthOf(const GameObject& enemy) {
  const EnemyHealthManager* health = enemy.GetComponent<EnemyHealthManager>();
  return health ? health->GetMaxHealth() : 0;
}

// The player's z is the last player root's, as the scene lists them.
std::string SceneLook::RoadChunkUnderPlayer(const Scene& scene) {
  // Stays 0 when no root carries a PlayerMover, so the lookup then reports the chunk at z 0.
  float playerZ = 0.0f;
  const InfiniteChunkPlacer* road = nullptr;
  for (size_t i = 0; i < scene.RootCount(); ++i) {
    const GameObject* root = scene.Root(i);
    if (root->GetComponent<PlayerMover>()) playerZ = root->transform().Position().z;
    // Unlike the player, the first root with a placer wins.
    if (!road) road = root->GetComponent<InfiniteChunkPlacer>();
  }
  if (!road) return "";
  for (const Ref<Chunk>& chunk : road->SpawnedChunks()) {
    // An entry whose chunk is gone, or that lacks either end marker, has no span to test.
    if (!chunk || !chunk->begin || !chunk->end) continue;
    // The start is inside and the end outside: with chunks spanning 0 to 50 and 50 to 100, a
    // player at z 50 stands on the second only.
    if (chunk->begin->transform().Position().z <= playerZ && chunk->EndZ() > playerZ) return chunk->gameObject().Name();
  }
  return "";
}

}  // namespace lf
