/*
 * These tests change a scene, let a frame pass, have SceneSight look, and compare what it reports
 * with what a player could have seen. Kills, checkpoints and reloads are reported for one look
 * only, so the order of change, frame and check matters, and a second look has to bring them back
 * to zero or false. Most scene tests use the fixture's engine through LoadScene and Frame; the HUD
 * and panel tests pass a UiTestScene's own scene and UI to the same `sight`.
 */
#include "app/bot/SceneSight.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/math/Random.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTestScene.h"
#include "game/combat/EnemyController.h"
#include "game/combat/HealthIndicatorController.h"
#include "game/core/VarSaver.h"
#include "game/pickups/CheckPointDetection.h"
#include "game/player/PlayerMover.h"
#include "support/LogCapture.h"

namespace lf {
namespace {

// A player with its health label, an enemy with its own, and a checkpoint gate ahead; the test
// moves and hides them as the game would and looks after each frame.
class SceneSightTest : public ::testing::Test {
 protected:
  void SetUp() override { Random::Seed(1); }
  void TearDown() override { engine.scene().Unload(); }

  // Builds the label in two levels, the indicator on "Label" and the text on its child "Number",
  // and links them by hand. It returns the upper object, which the tests switch off to show a
  // death.
  static GameObject* AddLabel(GameObject& owner, const std::string& text) {
    GameObject* label = owner.AddChild("Label");
    auto* indicator = label->AddComponent<HealthIndicatorController>();
    auto* number = label->AddChild("Number")->AddComponent<RichTextLabel>();
    number->SetText(text);
    indicator->healthText = number;
    return label;
  }

  void LoadScene() {
    // The recipe sets the fixture's pointers whenever it runs, so after a reload they name the new
    // scene's objects and no longer the unloaded ones.
    engine.scene().Load([this](Scene& s) {
      player = s.CreateObject("Player");
      player->AddComponent<PlayerMover>();
      playerLabel = AddLabel(*player, "3");
      enemy = s.CreateObject("Rifleman");
      enemy->transform().SetPosition(Vec3(1.0f, 0.0f, 20.0f));
      enemy->AddComponent<EnemyController>();
      enemyLabel = AddLabel(*enemy, "5");
      gate = s.CreateObject("Gate");
      gate->transform().SetPosition(Vec3(0.0f, 0.0f, 0.5f));
      gate->AddComponent<CheckPointDetection>();
    });
  }

  void Frame() {
    engine.Frame(1.0f / 60.0f);
    // Looking comes after the engine's step, so `sight` sees the scene as that frame left it.
    sight.Look(engine.scene(), ui, 1.0f / 60.0f);
  }

  test::LogCapture log;  // first: it hears the teardown too
  // Members are destroyed in reverse order, so `ui` outlives `engine` and `log` outlives both.
  UiSystem ui;
  Engine engine;
  SceneSight sight;
  GameObject* player = nullptr;
  GameObject* playerLabel = nullptr;
  GameObject* enemy = nullptr;
  GameObject* enemyLabel = nullptr;
  GameObject* gate = nullptr;
};

TEST_F(SceneSightTest, ReadsTheNumberALabelShows) {
  struct Case {
    const char* text;
    std::optional<int> number;
  };
  // The first number in the text counts, with its sign and without thousands commas: "12 of 20"
  // gives 12. Text without digits gives no number, which differs from "0", and a number too large
  // for an int stops at 2147483647.
  const Case cases[] = {
      {"1,250", 1250}, {"Level 3", 3}, {"-4", -4}, {"0", 0}, {"12 of 20", 12},
      {"", std::nullopt}, {"Max", std::nullopt}, {"99999999999", 2147483647},
  };
  for (const Case& c : cases) EXPECT_EQ(SceneSight::NumberIn(c.text), c.number) << '"' << c.text << '"';
}

TEST_F(SceneSightTest, CountsAKillOnceWhenTheEnemysLabelGoesAndNoneWhenItLeavesUnhurt) {
  LoadScene();
  Frame();
  EXPECT_EQ(sight.Kills(), 0);
  // The enemy itself stays in the scene; its label going is what makes this a kill.
  enemyLabel->SetActive(false);
  Frame();
  EXPECT_EQ(sight.Kills(), 1);
  Frame();
  EXPECT_EQ(sight.Kills(), 0) << "a kill is counted in the frame it is seen";

  // Another enemy, destroyed with its label still up: it went by alive.
  GameObject* other = engine.scene().CreateObject("Gunner");
  other->AddComponent<EnemyController>();
  AddLabel(*other, "2");
  // The new enemy has to be seen alive once before it is destroyed, or its leaving would prove
  // nothing.
  Frame();
  engine.scene().Destroy(other);
  Frame();
  Frame();
  EXPECT_EQ(sight.Kills(), 0);
}

TEST_F(SceneSightTest, SeesTheCheckpointPassOnceAndTheCharacterGoDown) {
  LoadScene();
  Frame();
  EXPECT_EQ(sight.CheckpointsPassed(), 0);
  EXPECT_EQ(sight.Health(), 3);
  // The gate moves from z 0.5, ahead of the player, to -0.2, behind it, between two looks: that is
  // the pass. The later move to -0.9 starts behind the player and must not count again.
  gate->transform().SetPosition(Vec3(0.0f, 0.0f, -0.2f));
  Frame();
  EXPECT_EQ(sight.CheckpointsPassed(), 1);
  gate->transform().SetPosition(Vec3(0.0f, 0.0f, -0.9f));
  Frame();
  EXPECT_EQ(sight.CheckpointsPassed(), 0);

  EXPECT_FALSE(sight.PlayerDown());
  // Hiding the label stands for the character's death. Health then has no value at all, rather
  // than 0 or the last 3.
  playerLabel->SetActive(false);
  Frame();
  EXPECT_TRUE(sight.PlayerDown());
  EXPECT_EQ(sight.Health(), std::nullopt);
}

TEST_F(SceneSightTest, AReloadIsANewSceneWithNothingCarriedOver) {
  LoadScene();
  Frame();
  EXPECT_FALSE(sight.NewScene()) << "the first scene seen is no reload";
  // The old scene ends with the player down and an enemy killed, so there is something that could
  // wrongly carry over into the next one.
  playerLabel->SetActive(false);
  enemyLabel->SetActive(false);
  Frame();
  engine.scene().Unload();
  LoadScene();
  Frame();
  EXPECT_TRUE(sight.NewScene());
  EXPECT_FALSE(sight.PlayerDown()) << "the new character stands";
  EXPECT_EQ(sight.Kills(), 0);
  Frame();
  EXPECT_FALSE(sight.NewScene());
}

// The screen is read through the slots the HUD publishes: names of objects do not count.
TEST_F(SceneSightTest, ReadsTheMoneyAndTheUpgradesThroughTheHudsSlots) {
  test::UiTestScene screen;
  auto label = [&](const char* name, const char* text, GameObject* parent) {
    TextLabel* l = screen.Widget(name, {0, 0}, {100, 30}, parent)->AddComponent<TextLabel>();
    l->SetText(text);
    return l;
  };
  TextLabel* coins = label("Coins", "1,250", nullptr);
  Button* power = screen.AddButton("Power Up", {10, 100}, {120, 150});
  power->gameObject().GetComponent<Image>()->color = Vec4(0.2f, 0.9f, 0.3f, 1.0f);
  TextLabel* price = label("Price Tag", "30", &power->gameObject());
  TextLabel* rank = label("Rank", "Level 2", &power->gameObject());
  // A button named and built like an upgrade, that the HUD does not name.
  Button* other = screen.AddButton("Damage Button", {200, 100}, {120, 150});
  // If object names counted, this price would add a second upgrade and the "Money Label" below
  // could turn the money into 7.
  label("Cost", "5", &other->gameObject());
  label("Money Label", "7", nullptr);

  // The slots hold object ids. Only the first upgrade slot is filled here, hence the single
  // upgrade expected below.
  HudSlots& slots = VarSaver::Run().hud;
  slots.money = coins->Id();
  slots.upgrades[0] = {"damage", power->Id(), price->Id(), rank->Id()};
  screen.Frame({});
  sight.Look(screen.scene, screen.ui, 1.0f / 60.0f);

  EXPECT_EQ(sight.Money(), 1250);
  ASSERT_EQ(sight.Upgrades().size(), 1u);
  const SceneSight::Upgrade& u = sight.Upgrades()[0];
  EXPECT_EQ(u.name, "damage");
  EXPECT_EQ(u.cost, 30);
  EXPECT_EQ(u.level, 2);
  EXPECT_TRUE(u.lit);
  // The button starts at (10, 100) and measures 120 by 150, so its centre is 10 + 60 = 70 and 100
  // + 75 = 175.
  EXPECT_EQ(u.centre, Vec2(70.0f, 175.0f));
}

// A full-screen picture is a panel when it shows over the middle of the screen, however faint
// (a backdrop that dims the game), and not when it is clear there (a glow along the edges).
TEST_F(SceneSightTest, APanelIsAFullScreenPictureThatShowsInItsMiddle) {
  // The cases keep plain pointers to these sprites, so both are declared outside the loop and
  // outlive each screen that shows them.
  Sprite vignette = Sprite::MakeShape(SpriteShape::Vignette, 64, 64, 0.0f, 24.0f);
  Sprite solid = Sprite::MakeShape(SpriteShape::Solid, 4, 4);
  struct Case {
    const char* name;
    Sprite* sprite;
    float alpha;
    bool panel;
  };
  // The picture's alpha alone does not decide: the glow at 0.6 is no panel because its sprite is
  // clear in the middle, while the backdrop at 0.3 is one. A null sprite leaves just the colour.
  const Case cases[] = {
      {"a dimming backdrop", nullptr, 0.3f, true},
      {"a solid sprite", &solid, 0.9f, true},
      {"an edge glow", &vignette, 0.6f, false},
      {"a see-through picture", nullptr, 0.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::UiTestScene screen;
    GameObject* cover = screen.Widget("Cover", {0, 0}, {540, 960});
    auto* image = cover->AddComponent<Image>();
    image->color = Vec4(0.1f, 0.1f, 0.2f, c.alpha);
    image->sprite = AssetRef<Sprite>(c.sprite);
    // Every case has this button, so its presence cannot be what tells a panel from other
    // pictures.
    screen.AddButton("Go", {200, 400}, {140, 80}, cover);
    screen.Frame({});
    // One `sight` looks at all four screens in turn, so the answer must follow the present look
    // and not an earlier panel.
    sight.Look(screen.scene, screen.ui, 1.0f / 60.0f);
    EXPECT_EQ(sight.PanelShowing(), c.panel);
  }
}

}  // namespace
}  // namespace lf
