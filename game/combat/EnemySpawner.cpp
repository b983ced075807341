/*
 * Answers a level end by choosing a boss template for the current section, placing an instance at
 * this object's position and announcing it. Both refusals return before the broadcast, so
 * listeners hear of a boss only once it exists.
 */
#include "game/combat/EnemySpawner.h"

#include "engine/log/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/combat/BossAimController.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"
#include "game/core/GameEventsHandler.h"
#include "game/core/VarSaver.h"

namespace lf {

void EnemySpawner::VisitFields(FieldVisitor& v) {
  Field(v, "miniBossPrefab", miniBossPrefab);
  Field(v, "bossPrefabs", bossPrefabs);
  Field(v, "playerTransform", playerTransform);
}

void EnemySpawner::Awake() {
  Own(EventManager::AddListener<PlayerFinishLevelEvent, &EnemySpawner::OnPlayerFinish>(this));
}

void EnemySpawner::OnPlayerFinish(PlayerFinishLevelEvent&) {
  // SectionBoss treats any section other than 1 as section 2, so other numbers have to be turned
  // away before it is called.
  if (VarSaver::SectionNumber != 1 && VarSaver::SectionNumber != 2) {
    Log::Error("%s", kNoBossMessage);
    return;
  }
  const GameObject* templ = SectionBoss();
  if (!templ) {
    // The content rules refuse a missing template or an empty list; a level end without a
    // boss leaves the road straight, but the run does not stop.
    Log::Error("EnemySpawner: \"%s\" has no boss template for section %d; none is spawned", gameObject().Path().c_str(),
               static_cast<int>(VarSaver::SectionNumber));
    return;
  }
  GameObject* boss = scene().Instantiate(*templ, transform().Position(), LookRotation(Vec3(0.0f, 0.0f, -1.0f)));
  // Set before the broadcast, so BossSpawnEvent handlers find the aim target already given.
  if (auto* aim = boss->GetComponent<BossAimController>()) aim->SetTarget(playerTransform.Get());
  EventManager::Broadcast(GameEventsHandler::Get().BossSpawnEvent);
}

const GameObject* EnemySpawner::SectionBoss() const {
  if (VarSaver::SectionNumber == 1) return miniBossPrefab.Get();
  // Without this return an empty list would be indexed; with three templates the pick is 0, 1 or
  // 2.
  if (bossPrefabs.empty()) return nullptr;
  return bossPrefabs[Random::Range(0, static_cast<int>(bossPrefabs.size()))].Get();
}

}  // namespace lf
