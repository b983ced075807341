// What each trigger on the road broadcasts when a shape of the player enters it, leaves it and
// enters it again, and whether it is still there afterwards.
#include <functional>

#include "game/pickups/ArmorDetection.h"
#include "game/pickups/BoosterDetection.h"
#include "game/pickups/CheckPointDetection.h"
#include "game/pickups/EndChunkDetection.h"
#include "game/pickups/KillZone.h"
#include "game/pickups/MagnetDetection.h"
#include "game/pickups/MoneyDetection.h"
#include "game/pickups/ProgressDetectorController.h"
#include "game/pickups/WaterDetection.h"
#include "game/pickups/PickupsFixture.h"

namespace lf::test {
namespace {

using AddFn = std::function<void(Scene&)>;

template <class T>
AddFn Add() {
  return [](Scene& s) { AddTrigger<T>(s, "Pickup"); };
}

struct TriggerCase {
  const char* name;
  AddFn add;
  std::vector<std::string> broadcasts;  // over enter, leave, enter again
  bool stays;                           // the pickup is still in the scene at the end
};

class PickupTriggers : public PickupsFixture, public ::testing::WithParamInterface<TriggerCase> {
 protected:
  void EnterLeaveEnter() {
    Load([](Scene& s) {
      GetParam().add(s);
      AddPlayerShape(s, "Body");
    });
    MoveTo("Body", Vec3(0.0f));
    Step();
    MoveTo("Body", kAway);
    Step();
    MoveTo("Body", Vec3(0.0f));
    Step();
  }
};

TEST_P(PickupTriggers, BroadcastOnEntryAndStayOrGo) {
  EnterLeaveEnter();
  EXPECT_EQ(log.lines, GetParam().broadcasts);
  EXPECT_EQ(Find("Pickup") != nullptr, GetParam().stays);
}

INSTANTIATE_TEST_SUITE_P(
    EachTrigger, PickupTriggers,
    ::testing::Values(
        TriggerCase{"Coin", Add<MoneyDetection>(), {"MoneyCollectEvent"}, false},
        TriggerCase{"Armor", Add<ArmorDetection>(), {"ArmorCollectEvent"}, false},
        TriggerCase{"MagnetStays", Add<MagnetDetection>(), {"MagnetActivationEvent", "MagnetActivationEvent"}, true},
        TriggerCase{"KillZoneEveryEntry", Add<KillZone>(), {"GameOverEvent IsWin=false", "GameOverEvent IsWin=false"},
                    true},
        TriggerCase{"ProgressEveryEntry", Add<ProgressDetectorController>(),
                    {"PlayerProgressEvent", "PlayerProgressEvent"}, true},
        TriggerCase{"LevelEndOnce", Add<EndChunkDetection>(), {"PlayerFinishLevelEvent"}, true},
        TriggerCase{"WaterEntryAndExit", Add<WaterDetection>(),
                    {"SlowDownEvent Toggle=true", "SlowDownEvent Toggle=false", "SlowDownEvent Toggle=true"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Two shapes of the player entering in one physics step are two reported entries: a pickup used
// up on contact must hear only the first, or a coin pays twice.
struct TwoShapesCase {
  const char* name;
  AddFn add;
  const char* event;
  bool goes;  // used up: the whole pickup goes at the end of the frame
};

class PickupPaysOnce : public PickupsFixture, public ::testing::WithParamInterface<TwoShapesCase> {};

TEST_P(PickupPaysOnce, TwoShapesInOneFrame) {
  Load([](Scene& s) {
    GetParam().add(s);
    AddPlayerShape(s, "Hitbox");
    AddPlayerShape(s, "Body");
  });
  MoveTo("Hitbox", Vec3(0.0f));
  MoveTo("Body", Vec3(0.0f));
  Step();
  EXPECT_EQ(log.Of(GetParam().event).size(), 1u);
  EXPECT_EQ(Find("Pickup") == nullptr, GetParam().goes);
}

INSTANTIATE_TEST_SUITE_P(UsedUpPickups, PickupPaysOnce,
                         ::testing::Values(TwoShapesCase{"Coin", Add<MoneyDetection>(), "MoneyCollectEvent", true},
                                           TwoShapesCase{"Armor", Add<ArmorDetection>(), "ArmorCollectEvent", true},
                                           TwoShapesCase{"LevelEnd", Add<EndChunkDetection>(),
                                                         "PlayerFinishLevelEvent", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PickupsFixture, KillZoneLeavesTheGameOverPayloadAlone) {
  Events().GameOverEvent.IsWin = true;
  Load([](Scene& s) {
    AddTrigger<KillZone>(s, "Pickup");
    AddPlayerShape(s, "Body");
  });
  MoveTo("Body", Vec3(0.0f));
  Step();
  EXPECT_EQ(log.lines, std::vector<std::string>{"GameOverEvent IsWin=true"});
  Events().GameOverEvent.IsWin = false;  // the shared instance outlives the test
}

// Leaving one water strip speeds the world up again even while another still holds the player.
TEST_F(PickupsFixture, LeavingEitherOfTwoWaterStripsSwitchesTheSlowDownOff) {
  Load([](Scene& s) {
    AddTrigger<WaterDetection>(s, "Near");
    AddTrigger<WaterDetection>(s, "Far")->transform().SetPosition(Vec3(0.0f, 0.0f, 1.5f));
    AddBox(s.CreateObject("Body"), Vec3(2.0f), false)->transform().SetPosition(kAway);
  });
  MoveTo("Body", Vec3(0.0f, 0.0f, 0.25f));
  Step();
  MoveTo("Body", Vec3(0.0f, 0.0f, 1.75f));
  Step();
  EXPECT_EQ(log.lines, (std::vector<std::string>{"SlowDownEvent Toggle=true", "SlowDownEvent Toggle=true",
                                                 "SlowDownEvent Toggle=false"}));
}

}  // namespace
}  // namespace lf::test
