/*
 * Checks what SceneLook works out about a scene from the components its objects carry: the kind of
 * an object, an enemy's health label and full health, the enemy a part belongs to, and the road
 * chunk under the player. Most tests build one object through Dressed and question it directly.
 * The chunk test instead loads a track through the base fixture, then adds a player to that scene
 * and moves it along z.
 */
#include "game/SceneLook.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/scene/Engine.h"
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
#include "game/track/TrackFixture.h"
#include "support/LogCapture.h"

namespace lf::test {
namespace {

using Kind = SceneLook::Kind;

class SceneLookTest : public TrackFixture {
 protected:
  // A root object made by `dress`, in a scene of its own.
  GameObject* Dressed(const std::function<void(GameObject&)>& dress) {
    // Set inside the load callback and used by callers as soon as Load returns. The pointer is
    // good only while that scene stays loaded, so take nothing from it after an Unload or a second
    // Dressed.
    GameObject* made = nullptr;
    engine.scene().Load([&](Scene& s) {
      made = s.CreateObject("Thing");
      dress(*made);
    });
    return made;
  }

  test::LogCapture log;  // components without their partners say so
};

TEST_F(SceneLookTest, TellsEachThingByWhatItIsInTheGame) {
  struct Case {
    const char* name;
    std::function<void(GameObject&)> dress;
    Kind kind;
  };
  const Case cases[] = {
      {"nothing of the game", [](GameObject&) {}, Kind::Other},
      {"the character", [](GameObject& o) { o.AddComponent<PlayerMover>(); }, Kind::Player},
      {"the screen's UI",
       [](GameObject& o) { o.AddComponent<Canvas>()->renderMode = CanvasRenderMode::ScreenSpace; }, Kind::ScreenCanvas},
      {"a label over the world",
       [](GameObject& o) { o.AddComponent<Canvas>()->renderMode = CanvasRenderMode::WorldSpace; }, Kind::Other},
      {"an enemy", [](GameObject& o) { o.AddComponent<EnemyController>(); }, Kind::Enemy},
      {"a boss",
       [](GameObject& o) {
         // A boss carries the plain enemy component too, which alone gives Enemy, so the boss
         // check has to win over the enemy check.
         o.AddComponent<EnemyController>();
         o.AddComponent<BossHealthManager>();
       },
       Kind::Boss},
      {"a coin", [](GameObject& o) { o.AddComponent<MoneyDetection>(); }, Kind::Pickup},
      {"armor", [](GameObject& o) { o.AddComponent<ArmorDetection>(); }, Kind::Pickup},
      {"a booster", [](GameObject& o) { o.AddComponent<BoosterDetection>(); }, Kind::Pickup},
      {"a magnet", [](GameObject& o) { o.AddComponent<MagnetDetection>(); }, Kind::Magnet},
      {"a kill zone", [](GameObject& o) { o.AddComponent<KillZone>(); }, Kind::KillZone},
      {"water", [](GameObject& o) { o.AddComponent<WaterDetection>(); }, Kind::Water},
      {"a shot", [](GameObject& o) { o.AddComponent<BulletController>(); }, Kind::Shot},
      {"a shell", [](GameObject& o) { o.AddComponent<ExplosiveBulletController>(); }, Kind::Shell},
      {"a checkpoint gate", [](GameObject& o) { o.AddComponent<CheckPointDetection>(); }, Kind::Checkpoint},
      {"a level's end", [](GameObject& o) { o.AddComponent<EndChunkDetection>(); }, Kind::LevelEnd},
      {"a coin carried by an enemy counts as the enemy",
       [](GameObject& o) {
         // The coin component goes on first, so a lookup that took the first one added would
         // answer Pickup; Enemy has to win whatever the order.
         o.AddComponent<MoneyDetection>();
         o.AddComponent<EnemyController>();
       },
       Kind::Enemy},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SceneLook::KindOf(*Dressed(c.dress)), c.kind) << c.name;
    // Ends this row's object before the next one is built; an EXPECT failure above still lets the
    // remaining rows run.
    engine.scene().Unload();
  }
}

TEST_F(SceneLookTest, FindsTheHealthLabelShownOrHiddenAndTheEnemyOfAnyPart) {
  GameObject* enemy = Dressed([](GameObject& o) {
    o.AddComponent<EnemyController>();
    o.AddComponent<EnemyHealthManager>();
  });
  // Two levels below the enemy, so EnemyOf has to climb past "Body", which is no enemy itself.
  // HealthLabelOf does not climb: asked about the hitbox, it finds no label.
  GameObject* hitbox = enemy->AddChild("Body")->AddChild("Hitbox");
  GameObject* label = enemy->AddChild("Label");
  // The label object is the one holding the indicator, while the number sits on a child and is
  // reached through healthText.
  auto* indicator = label->AddComponent<HealthIndicatorController>();
  auto* number = label->AddChild("Number")->AddComponent<RichTextLabel>();
  indicator->healthText = number;
  label->SetActive(false);

  SceneLook::HealthLabel found = SceneLook::HealthLabelOf(*enemy);
  EXPECT_EQ(found.object, label) << "a hidden label is still the label";
  EXPECT_EQ(found.number, number);
  EXPECT_EQ(SceneLook::HealthLabelOf(*hitbox).object, nullptr);

  EXPECT_EQ(SceneLook::EnemyOf(hitbox), enemy);
  EXPECT_EQ(SceneLook::EnemyOf(enemy), enemy);
  EXPECT_EQ(SceneLook::EnemyOf(nullptr), nullptr);
  EXPECT_EQ(SceneLook::FullHealthOf(*hitbox), 0);
  enemy->GetComponent<EnemyHealthManager>()->Initialize(40, 0.0f);
  // Compared with the manager's own maximum rather than a literal, so the test does not depend on
  // how Initialize arrives at it; the next check rules out both being 0.
  EXPECT_EQ(SceneLook::FullHealthOf(*enemy), enemy->GetComponent<EnemyHealthManager>()->GetMaxHealth());
  EXPECT_GT(SceneLook::FullHealthOf(*enemy), 0);
}

TEST_F(SceneLookTest, NamesTheRoadChunkThePlayerStandsOn) {
  levels = {MakeLevel({"A", "B"}), MakeLevel({"C", "D"})};
  LoadTrack(0.0f);
  Step();
  // Stops the test here if fewer than two chunks are out, since the first two entries of the row
  // are read below.
  ASSERT_GE(placer->SpawnedChunks().size(), 2u);
  // The first chunk runs from z = -10 to 0, the next from 0 to 10.
  GameObject* player = engine.scene().CreateObject("Player");
  // The player joins the loaded track scene; Dressed would load another scene in its place.
  player->AddComponent<PlayerMover>();
  struct Case {
    float z;
    std::string chunk;
  };
  const std::string first = Row()[0], second = Row()[1];
  // Each chunk owns its near edge but not its far one: -10 is still the first chunk, while 0,
  // where the two meet, is already the second. Before the road's start (-10.5) or far past its end
  // (1000) the name is empty.
  const Case cases[] = {{-5.0f, first}, {-10.0f, first}, {0.0f, second}, {-10.5f, ""}, {1000.0f, ""}};
  for (const Case& c : cases) {
    player->transform().SetPosition(Vec3(0.0f, 0.0f, c.z));
    // No frame runs after the move, so the answer must come from the player's position as it
    // stands now.
    EXPECT_EQ(SceneLook::RoadChunkUnderPlayer(engine.scene()), c.chunk) << "z " << c.z;
  }
}

TEST_F(SceneLookTest, NoRoadIsNoChunk) {
  // A player is present, so the empty name comes from the lack of a road and not from the lack of
  // a player.
  Dressed([](GameObject& o) { o.AddComponent<PlayerMover>(); });
  EXPECT_EQ(SceneLook::RoadChunkUnderPlayer(engine.scene()), "");
}

}  // namespace
}  // namespace lf::test
