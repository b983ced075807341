// The shipped bosses in the shipped scene: brought by a spawner ahead of the player, each
// drives in, turns to the player and hurts it with its own gun, takes the player's fire, and
// dies once in an explosion whose loose parts leave the scene later.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "ShippedScene.h"
#include "engine/input/Screen.h"
#include "game/combat/BossAimController.h"
#include "game/combat/BossController.h"
#include "game/combat/BossHealthManager.h"
#include "game/combat/DamageReceivers.h"
#include "game/combat/EnemySpawner.h"
#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"
#include "game/core/VarSaver.h"
#include "support/Heard.h"

namespace lf::test {
namespace {

class ShippedBossTest : public ShippedScene {
 protected:
  void SetUp() override {
    ShippedScene::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so this one has to look
    // for it and stop as well.
    if (HasFatalFailure()) return;
    Store::UseMemory();
    Screen::SetSize(540, 960);
  }
  void TearDown() override {
    ShippedScene::TearDown();
    Screen::Reset();
  }

  // A fresh run; the scene's spawner stands ahead of the player.
  void Stage() {
    Load();
    Time::SetTimeScale(1.0f);
    spawner_ = &Get<EnemySpawner>("Enemies/Boss Spawner");
    Step();
  }

  GameObject* Bring(const std::string& boss, int section) {
    TemplateRef templ(const_cast<GameObject*>(Content().FindTemplate(boss)), boss);
    EXPECT_TRUE(templ) << "no shipped template " << boss;
    spawner_->miniBossPrefab = templ;
    spawner_->bossPrefabs = {templ};
    VarSaver::SectionNumber = section;
    EventManager::Broadcast(GameEventsHandler::Get().PlayerFinishLevelEvent);
    return engine().scene().Find(boss);
  }

  EnemySpawner* spawner_ = nullptr;
};

TEST_F(ShippedBossTest, EachBossDrivesInFightsAndDiesOnceInAnExplosion) {
  struct Case {
    const char* boss;
    int section;
    std::vector<std::string> looseParts;
  };
  const Case cases[] = {
      {"Boss Tank", 1, {"Tower", "Fender L"}},
      {"Boss Pickup Truck", 2, {"Wheel 1", "Roof Rack", "Mount/Gunner"}},
      {"Boss Mortar Carrier", 2, {"Tower", "Hatch", "Wheel 6"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.boss);
    Stage();
    Heard<PlayerTakeDamageEvent> playerHit;
    Heard<BossDeathEvent> bossDeaths;
    Heard<EnemyKilledEvent> kills{[](const EnemyKilledEvent& e) { return e.Cost; }};
    GameObject* boss = Bring(c.boss, c.section);
    ASSERT_NE(boss, nullptr);
    ObjectRef bossRef = boss;
    auto* health = boss->GetComponent<BossHealthManager>();
    int fullHealth = health->GetMaxHealth();
    EXPECT_GT(fullHealth, 0);

    Step(250);  // four seconds of entry and a little more
    EXPECT_EQ(boss->transform().Position(), boss->GetComponent<BossController>()->endPos);
    // Turned toward the player, and hurting it.
    Step(600);
    EXPECT_GT(playerHit.Count(), 0u);
    EXPECT_LT(health->Health(), fullHealth) << "the player's gun never hit it";

    std::vector<ObjectRef> parts;
    for (const std::string& part : c.looseParts) parts.push_back(engine().scene().Find(std::string(c.boss) + "/" + part));
    ASSERT_TRUE(DealDamage(*engine().scene().Find(std::string(c.boss) + "/Hitbox"), 100000));
    EXPECT_EQ(bossDeaths.Count(), 1u);
    ASSERT_EQ(kills.Count(), 1u);
    EXPECT_GT(kills.values[0], 0);
    for (const ObjectRef& part : parts) {
      ASSERT_TRUE(part);
      EXPECT_EQ(part->Parent(), nullptr) << part->Name() << " was not thrown loose";
    }
    Step(360);
    EXPECT_FALSE(bossRef) << "the wreck stays after its five seconds";
    Step(60 * 25);
    for (const ObjectRef& part : parts) EXPECT_FALSE(part) << "a loose part never went";
    EXPECT_EQ(bossDeaths.Count(), 1u);
  }
  EXPECT_THAT(Problems(), ::testing::IsEmpty());
}

}  // namespace
}  // namespace lf::test
