/*
 * Checks the JSON lines that record broadcast events, along two paths. Tests of the running trace
 * start it on a temporary file, broadcast through EventManager and read the file back. Tests of
 * the text call FormatLine through Line, which needs neither a file nor a frame. Payloads are
 * written into the shared instances of GameEventsHandler, which outlive a test, so references to
 * scene objects are set back to null before a test ends.
 */
#include "game/core/EventTrace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"

namespace lf {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// Runs `onUpdate` every frame, and stands in for any component a payload refers to.
class Probe final : public Component {
  LF_COMPONENT(Probe)
 public:
  std::function<void()> onUpdate;
  void Update() override {
    // A Probe may have no callback, as in the reference test, and calling an empty std::function
    // throws.
    if (onUpdate) onUpdate();
  }
};

// A file that cannot be opened gives no lines, the same as an empty one, so callers check the
// count or the whole content.
std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class EventTraceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's own name is part of the file name, so two tests of this fixture do not write to
    // the same file.
    path_ = ::testing::TempDir() + "lanefire_trace_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".jsonl";
    std::remove(path_.c_str());
  }
  void TearDown() override {
    // The trace stops first, so nothing broadcast while the scene unloads is written, and its
    // observer is gone before the event manager is cleared.
    trace_.reset();
    scene.Unload();
    EventManager::Clear();
    std::remove(path_.c_str());
  }

  // The trace goes into a member because ASSERT_TRUE needs a function returning void. A failure
  // here leaves this helper, not the test that called it.
  void StartTrace() {
    std::string error;
    trace_ = EventTrace::Start(path_, error);
    ASSERT_TRUE(trace_) << error;
  }

  // The line for `evt` at frame 12.
  static std::string Line(const GameEvent& evt) {
    std::string out;
    EventTrace::FormatLine(evt, 12, out);
    return out;
  }

  GameObject* Make(const char* name, GameObject* parent = nullptr) { return scene.CreateObject(name, parent); }

  Engine engine;
  // Members are built in the order they are declared, so the engine has to stand above this
  // reference into it.
  Scene& scene = engine.scene();
  GameEventsHandler& events = GameEventsHandler::Get();
  std::string path_;
  std::unique_ptr<EventTrace> trace_;
};

TEST_F(EventTraceTest, WritesEachBroadcastAsALineWithItsFrame) {
  StartTrace();
  int frame = 0;
  // The callback runs inside Update, so its broadcasts fall within a numbered frame. Frame 1 sends
  // section 0 and frame 3 sends section 2; the gap in the expected lines shows that the number
  // counts frames, not broadcasts.
  Make("Ticker")->AddComponent<Probe>()->onUpdate = [&] {
    if (++frame == 2) return;  // a frame without broadcasts leaves no line
    events.PlayerCheckpointCrossEvent.Section = frame - 1;
    EventManager::Broadcast(events.PlayerCheckpointCrossEvent);
  };
  for (int i = 0; i < 3; ++i) engine.Frame(kDt);

  EXPECT_EQ(ReadLines(path_), (std::vector<std::string>{
                                  R"({"frame": 1, "event": "PlayerCheckpointCrossEvent", "Section": 0})",
                                  R"({"frame": 3, "event": "PlayerCheckpointCrossEvent", "Section": 2})",
                              }));
}

// Broadcasts a second event from inside the handler of the first, before the first broadcast has
// returned.
struct NestingListener {
  void OnCheckpoint(PlayerCheckpointCrossEvent&) { EventManager::Broadcast(GameEventsHandler::Get().AmbienceChangeEvent); }
};

TEST_F(EventTraceTest, NestedBroadcastFollowsTheOneThatMadeIt) {
  NestingListener listener;
  Connection nesting = EventManager::AddListener<PlayerCheckpointCrossEvent>(&listener, &NestingListener::OnCheckpoint);
  StartTrace();
  EventManager::Broadcast(events.PlayerCheckpointCrossEvent);
  EventManager::Broadcast(events.BossSpawnEvent);
  const auto lines = ReadLines(path_);  // read while open: every line is flushed at once
  ASSERT_EQ(lines.size(), 3u);
  // The nested event is sent while the outer one's handlers run, so this order holds only if a
  // line is written before the handlers are called.
  EXPECT_NE(lines[0].find("PlayerCheckpointCrossEvent"), std::string::npos);
  EXPECT_NE(lines[1].find("AmbienceChangeEvent"), std::string::npos);
  // No frame has run in this test, so the line carries frame 0.
  EXPECT_EQ(lines[2], R"({"frame": 0, "event": "BossSpawnEvent"})");
}

TEST_F(EventTraceTest, StoppedTraceWritesNothingMore) {
  StartTrace();
  EventManager::Broadcast(events.BossSpawnEvent);
  trace_.reset();
  // Destroying the trace must also take its observer out of the manager, or the next broadcast
  // would reach a dead object.
  EXPECT_EQ(EventManager::ObserverCount(), 0u);
  EventManager::Broadcast(events.BossDeathEvent);
  EXPECT_EQ(ReadLines(path_).size(), 1u);
}

TEST_F(EventTraceTest, UnopenableFileIsReportedNotTraced) {
  std::string error;
  const std::string bad = ::testing::TempDir() + "no/such/folder/trace.jsonl";
  EXPECT_EQ(EventTrace::Start(bad, error), nullptr);
  EXPECT_NE(error.find(bad), std::string::npos) << error;
  // A failed start must leave no observer behind.
  EXPECT_EQ(EventManager::ObserverCount(), 0u);
}

TEST_F(EventTraceTest, PayloadValuesAsJson) {
  auto& damage = events.PlayerDamageChangeEvent;
  damage.Damage = -3;
  damage.UpgradeLevel = 7;
  auto& weapon = events.PlayerWeaponChangeEvent;
  weapon.WeaponType = WeaponType::MachineGun;
  auto& model = events.PlayerModelChangeEvent;
  model.Bin = true;
  auto& booster = events.BoosterMoneyCollectEvent;
  booster.Toggle = false;

  EXPECT_EQ(Line(damage), R"({"frame": 12, "event": "PlayerDamageChangeEvent", "Damage": -3, "UpgradeLevel": 7})");
  EXPECT_EQ(Line(weapon), R"({"frame": 12, "event": "PlayerWeaponChangeEvent", "WeaponType": "MachineGun"})");
  EXPECT_EQ(Line(model), R"({"frame": 12, "event": "PlayerModelChangeEvent", "Bin": true})");
  EXPECT_EQ(Line(booster), R"({"frame": 12, "event": "BoosterMoneyCollectEvent", "Toggle": false})");
  EXPECT_EQ(Line(events.GameStartEvent), R"({"frame": 12, "event": "GameStartEvent"})");

  // A value with no name still shows what it was.
  weapon.WeaponType = static_cast<WeaponType>(7);
  // The number 7 has no entry among the enum's names, so it is written bare, without quotes.
  EXPECT_EQ(Line(weapon), R"({"frame": 12, "event": "PlayerWeaponChangeEvent", "WeaponType": 7})");
  // The instance is shared with other tests, so it gets a named value back.
  weapon.WeaponType = WeaponType::OneHanded;
}

TEST_F(EventTraceTest, FloatsReadBackExactly) {
  auto& speed = events.LevelSpeedChangeEvent;
  // The values cover zero, an exact fraction, fractions with no exact binary form, a tiny negative
  // number, the largest float and the smallest one above zero.
  const float values[] = {0.0f, 12.5f, 0.1f, 1.0f / 3.0f, -7.25e-8f, 3.4028235e38f, std::numeric_limits<float>::denorm_min()};
  for (float v : values) {
    speed.Speed = v;
    const std::string line = Line(speed);
    EXPECT_TRUE(nlohmann::json::parse(line)["Speed"].is_number()) << line;
    // The text \"Speed\":  with its quotes, colon and blank is 9 characters long, so the offset
    // lands on the number's first character. Reading it with strtof gives a float directly,
    // without a detour through double.
    const auto at = line.find("\"Speed\": ") + 9;
    EXPECT_EQ(std::strtof(line.c_str() + at, nullptr), v) << line;
  }
  // The loop leaves its last value, the smallest float, in the event. Its shortest form is 1e-45,
  // so the line ends in \"e-45}\", and those five characters start at size minus 5.
  EXPECT_EQ(Line(speed).find("e-45"), Line(speed).size() - 5) << "shortest form, no padding digits";
  // JSON has no infinity: it is written as null rather than as an unreadable line.
  speed.Speed = std::numeric_limits<float>::infinity();
  EXPECT_TRUE(nlohmann::json::parse(Line(speed))["Speed"].is_null());
  speed.Speed = 0.0f;
}

TEST_F(EventTraceTest, ReferencesArePathsOrNull) {
  GameObject* road = Make("Road");
  GameObject* chunk = Make("Chunk 7", road);
  GameObject* enemy = Make("Enemy", chunk);
  // The quotes and the backslash in this name make the path need escaping, while the slashes
  // between names stay as they are.
  GameObject* hitbox = Make("Hit \"box\"\\1", enemy);
  Probe* enemyComponent = enemy->AddComponent<Probe>();

  auto& killed = events.EnemyKilledEvent;
  killed.Transform = hitbox;
  killed.Cost = 25;
  auto& spawned = events.EnemySpawnedEvent;
  spawned.EnemyController.IdSlot() = enemyComponent->Id();  // the component's class is elsewhere
  auto& target = events.PlayerTargetChangeEvent;
  target.Target = enemy;

  EXPECT_EQ(Line(killed),
            R"({"frame": 12, "event": "EnemyKilledEvent", "Transform": "Road/Chunk 7/Enemy/Hit \"box\"\\1", "Cost": 25})");
  EXPECT_EQ(nlohmann::json::parse(Line(killed))["Transform"], "Road/Chunk 7/Enemy/Hit \"box\"\\1");
  // A reference to a component is written as the path of the object that carries it.
  EXPECT_EQ(Line(spawned), R"({"frame": 12, "event": "EnemySpawnedEvent", "EnemyController": "Road/Chunk 7/Enemy"})");
  EXPECT_EQ(Line(target), R"({"frame": 12, "event": "PlayerTargetChangeEvent", "Target": "Road/Chunk 7/Enemy"})");

  // Destroying the enemy takes its child and its component along. The events still hold the old
  // ids, which now find nothing, so both references turn into null without being reset.
  scene.DestroyImmediate(enemy);
  EXPECT_EQ(Line(killed), R"({"frame": 12, "event": "EnemyKilledEvent", "Transform": null, "Cost": 25})");
  EXPECT_EQ(Line(spawned), R"({"frame": 12, "event": "EnemySpawnedEvent", "EnemyController": null})");
  target.Target = nullptr;
  EXPECT_EQ(Line(target), R"({"frame": 12, "event": "PlayerTargetChangeEvent", "Target": null})");
  // These instances live on after the test, so they must not carry ids from this scene into
  // another one.
  killed.Transform = nullptr;
  spawned.EnemyController = nullptr;
}

TEST_F(EventTraceTest, ControlCharactersAreEscaped) {
  GameObject* odd = Make("tab\there\nnew");
  events.PlayerTargetChangeEvent.Target = odd;
  const std::string line = Line(events.PlayerTargetChangeEvent);
  // The raw string compares the escapes as written: a tab is code 9 and a newline code 10, hence
  // 0009 and 000a. An unescaped newline would split one event over two lines.
  EXPECT_NE(line.find(R"("tab\u0009here\u000anew")"), std::string::npos) << line;
  EXPECT_EQ(nlohmann::json::parse(line)["Target"], "tab\there\nnew");
  events.PlayerTargetChangeEvent.Target = nullptr;
}

}  // namespace
}  // namespace lf
