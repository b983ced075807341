#pragma once
// A boss stage on the combat range: boss templates made in code (a hull with the aim and entry
// components, a turret and a gun on it), a player to aim at, and counting of broadcasts.
#include <string>

#include "engine/scene/Scene.h"
#include "game/combat/BossAimController.h"
#include "game/combat/BossController.h"
#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"
#include "support/Heard.h"
#include "tests/game/combat/CombatFixture.h"

namespace lf::test {

class BossFixture : public CombatFixture {
 protected:
  static constexpr float kTowerHeight = 1.0f;

  // Hull at the root, "Tower" one unit up, "Gun" on the tower; both face the hull's forward.
  TemplateRef BossTemplate(const std::string& name, Vec3 endPos = Vec3(0.0f, 0.0f, 20.0f)) {
    TemplateRef ref = MakeTemplate(name);
    GameObject* tower = ref->AddChild("Tower");
    tower->transform().SetLocalPosition(Vec3(0.0f, kTowerHeight, 0.0f));
    GameObject* gun = tower->AddChild("Gun");
    gun->transform().SetLocalPosition(Vec3(0.0f, 0.5f, 0.5f));
    auto* aim = ref->AddComponent<BossAimController>();
    aim->towerTransform = tower;
    aim->gunTransform = gun;
    aim->towerRotationSpeed = 30.0f;
    aim->gunRotationSpeed = 20.0f;
    aim->lookFix = -1.0f;
    ref->AddComponent<BossController>()->endPos = endPos;
    return ref;
  }

  GameObject* Player(Vec3 at = Vec3(0.0f)) {
    GameObject* player = engine.scene().CreateObject("Player");
    player->transform().SetPosition(at);
    return player;
  }

  static Transform& Tower(GameObject* boss) { return boss->Child(0)->transform(); }
  static Transform& Gun(GameObject* boss) { return boss->Child(0)->Child(0)->transform(); }
};

}  // namespace lf::test
