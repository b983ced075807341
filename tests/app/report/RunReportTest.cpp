#include "app/report/RunReport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "game/combat/BulletController.h"
#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"
#include "game/core/VarSaver.h"
#include "game/player/PlayerMover.h"
#include "support/FileLines.h"
#include "support/TempFolder.h"

namespace lf {
namespace {

// A scene of one object standing for the money's owner, and the run state as its components
// would publish it; the report's rows are read back after each frame.
class RunReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Random::Seed(1);
    std::string error;
    report = RunReport::Create(path, error);
    ASSERT_TRUE(report) << error;
  }
  void TearDown() override { engine.scene().Unload(); }

  // A new scene whose money owner publishes `money` and the damage level `damage`.
  void LoadScene(int money, int damage) {
    engine.scene().Load([](Scene& s) { VarSaver::Run().economy = s.CreateObject("HUD")->Id(); });
    run.money = money;
    run.damageLevel = damage;
  }
  void Frame() {
    engine.Frame(1.0f / 60.0f);
    report->AfterFrame(engine.scene());
  }
  // The rows so far without their frame and time: "event,level,...,where".
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    std::vector<std::string> lines = test::ReadLines(path);
    for (size_t i = 1; i < lines.size(); ++i) {
      size_t afterTime = lines[i].find(',', lines[i].find(',') + 1);
      rows.push_back(lines[i].substr(afterTime + 1));
    }
    return rows;
  }

  TempFolder folder;
  std::string path = (folder.path() / "report.csv").string();
  RunState& run = VarSaver::Run();
  Engine engine;
  std::unique_ptr<RunReport> report;
};

// Columns after frame and seconds: event, level, section, ambience, money, damage, weapon_level,
// armor_level, income_level, health, max_health, value, where.
TEST_F(RunReportTest, RowsShowThePublishedStateAndItsChanges) {
  LoadScene(40, 0);
  run.gunDamage = 3;
  run.health = 2;
  run.maxHealth = 4;
  Frame();
  run.money = 15;  // bought a damage level
  run.damageLevel = 1;
  Frame();
  run.money = 27;
  run.health = 1;
  Frame();
  EXPECT_EQ(Rows(), (std::vector<std::string>{
                        "start,1,0,0,40,3,0,0,0,2,4,0,",
                        "upgrade,1,0,0,15,3,1,0,0,2,4,1,damage",
                        "spend,1,0,0,15,3,1,0,0,2,4,25,",
                        "earn,1,0,0,27,3,1,0,0,1,4,12,",
                    }));
}

TEST_F(RunReportTest, ANewOwnerOfTheMoneyIsARestartNeitherEarnedNorSpent) {
  LoadScene(40, 2);
  Frame();
  engine.scene().Unload();
  LoadScene(90, 1);  // the store's money and levels, read back
  Frame();
  Frame();
  EXPECT_EQ(Rows(), (std::vector<std::string>{
                        "start,1,0,0,40,0,2,0,0,0,0,0,",
                        "restart,1,0,0,90,0,1,0,0,0,0,0,",
                    }));
}

TEST_F(RunReportTest, WithoutAnOwnerAliveThereIsNoMoney) {
  LoadScene(40, 2);
  engine.scene().Unload();
  engine.scene().Load([](Scene& s) { s.CreateObject("Empty"); });
  Frame();
  report->Finish(engine.scene());
  EXPECT_EQ(Rows(), (std::vector<std::string>{"start,1,0,0,0,0,0,0,0,0,0,0,", "end,1,0,0,0,0,0,0,0,0,0,0,"}));
}

// A shot on the character's body, seen for a third of a second by the camera behind it, hurts
// and ends the run; a second game over with no hit this frame is put down to a zone.
TEST_F(RunReportTest, AHitAndADeathNameTheShotAndTheTimeItWasInView) {
  report->Install();
  engine.scene().Load([](Scene& s) {
    VarSaver::Run().economy = s.CreateObject("HUD")->Id();
    s.CreateObject("Player")->AddComponent<PlayerMover>();
    GameObject* camera = s.CreateObject("Camera");
    camera->transform().SetPosition(Vec3(0.0f, 3.0f, -8.0f));
    camera->AddComponent<Camera>();
    GameObject* shot = s.CreateObject("Enemy Bullet");
    shot->transform().SetPositionAndRotation(Vec3(0.0f, 1.0f, 0.4f), EulerToQuat(Vec3(0.0f, 180.0f, 0.0f)));
    shot->AddComponent<BulletController>()->lifeTime = 100.0f;
  });
  for (int i = 0; i < 20; ++i) Frame();
  GameEventsHandler& events = GameEventsHandler::Get();
  events.PlayerTakeDamageEvent.Damage = 1;
  EventManager::Broadcast(events.PlayerTakeDamageEvent);
  EventManager::Broadcast(events.GameOverEvent);
  Frame();
  EventManager::Broadcast(events.GameOverEvent);
  Frame();
  std::vector<std::string> rows = Rows();
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[1], "hit,1,0,0,0,0,0,0,0,0,0,333,: Enemy Bullet");
  EXPECT_EQ(rows[2], "death,1,0,0,0,0,0,0,0,0,0,0,: shot");
  EXPECT_EQ(rows[3], "cause,1,0,0,0,0,0,0,0,0,0,333,Enemy Bullet");
  EXPECT_EQ(rows[4], "death,1,0,0,0,0,0,0,0,0,0,0,: zone");
  EXPECT_EQ(rows[5], "cause,1,0,0,0,0,0,0,0,0,0,0,?");
}

}  // namespace
}  // namespace lf
