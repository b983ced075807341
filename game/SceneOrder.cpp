/*
 * Three rules walk the creation order that a SceneRuleReport supplies and report each component
 * that stands on the wrong side of a landmark (the track or the road) or should not be in the
 * scene at all. They only report; nothing is moved. A rule whose landmark is absent has nothing to
 * compare with and stays silent.
 */
#include "game/SceneOrder.h"

#include <string>
#include <vector>

#include "engine/content/ContentRules.h"
#include "game/combat/EnemyController.h"
#include "game/combat/EnemyManager.h"
#include "game/player/PlayerHealthManager.h"
#include "game/player/WeaponUpgradeManager.h"
#include "game/track/ChunkManager.h"
#include "game/track/InfiniteChunkPlacer.h"

namespace lf {
namespace {

using Order = std::vector<const Component*>;

// The dynamic_cast matches derived classes too; the result is null when there is none.
template <class T>
const Component* First(const Order& order) {
  for (const Component* c : order)
    if (dynamic_cast<const T*>(c)) return c;
  return nullptr;
}

// Whether `a` comes after `b` in the creation order (both in it).
bool After(const Order& order, const Component* a, const Component* b) {
  // Whichever is met first decides: in the order track, manager, asking whether the manager is
  // after the track meets the track first and returns true.
  for (const Component* c : order) {
    if (c == b) return true;
    if (c == a) return false;
  }
  return false;
}

void EnemyManagerBeforeTheTrack(SceneRuleReport& r) {
  const Order& order = r.CreationOrder();
  const Component* track = First<ChunkManager>(order);
  if (!track) return;
  for (const Component* c : order)
    if (dynamic_cast<const EnemyManager*>(c) && After(order, c, track))
      r.Problem(*c, "expected it created before " + SceneRuleReport::PathOf(*track) +
                        ", which announces the world speed in its creation, found it after");
}

template <class Announcer>
void AnnouncedBeforeTheRoad(SceneRuleReport& r, const char* what) {
  // The template argument picks which components to check, while `what` only completes the
  // message.
  const Order& order = r.CreationOrder();
  const Component* road = First<InfiniteChunkPlacer>(order);
  if (!road) return;
  for (const Component* c : order)
    if (dynamic_cast<const Announcer*>(c) && After(order, c, road))
      r.Problem(*c, std::string("expected it created before ") + SceneRuleReport::PathOf(*road) +
                        ", whose start lays the first enemies, so that they are scaled to the player's " + what +
                        ", found it after");
}

void PlayerStatsBeforeTheRoad(SceneRuleReport& r) {
  AnnouncedBeforeTheRoad<WeaponUpgradeManager>(r, "damage");
  AnnouncedBeforeTheRoad<PlayerHealthManager>(r, "armor");
}

void NoEnemyStandingInTheScene(SceneRuleReport& r) {
  // Needs no landmark: each enemy is a problem wherever it stands in the order.
  for (const Component* c : r.CreationOrder())
    if (dynamic_cast<const EnemyController*>(c))
      r.Problem(*c,
                "expected enemies only in chunks the road lays (one in the scene is made before the player "
                "announces its damage and armor, and is never scaled to it), found one in the scene");
}

}  // namespace

void SceneOrder::RegisterRules() {
  ContentRules::AddSceneRule(EnemyManagerBeforeTheTrack);
  ContentRules::AddSceneRule(PlayerStatsBeforeTheRoad);
  ContentRules::AddSceneRule(NoEnemyStandingInTheScene);
}

}  // namespace lf
