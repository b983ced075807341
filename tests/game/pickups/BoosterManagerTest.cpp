#include "game/pickups/BoosterManager.h"

#include "engine/ui/Image.h"
#include "game/pickups/PickupsFixture.h"

namespace lf::test {
namespace {

// The HUD's booster row: an indicator per kind, hidden, with its fill image. Durations are
// whole frames: speed 1 s (4 frames), weapon 0.5 s, money 2 s.
class BoosterManagerTest : public PickupsFixture {
 protected:
  struct Kind {
    BoosterEvent& event;
    const char* name;
  };
  void SetUp() override {
    Load([this](Scene& s) {
      GameObject* hud = s.CreateObject("Boosters");
      manager = hud->AddComponent<BoosterManager>();
      manager->speedIndicator = AddIndicator(s, "Speed", manager->speedFill);
      manager->weaponIndicator = AddIndicator(s, "Weapon", manager->weaponFill);
      manager->moneyIndicator = AddIndicator(s, "Money", manager->moneyFill);
      manager->speedEffectDuration = 1.0f;
      manager->weaponEffectDuration = 0.5f;
      manager->moneyEffectDuration = 2.0f;
    });
  }
  static GameObject* AddIndicator(Scene& s, const std::string& name, Ref<Image>& fill) {
    GameObject* indicator = s.CreateObject(name);
    fill = indicator->AddChild("Fill")->AddComponent<Image>();
    indicator->SetActive(false);
    return indicator;
  }
  // As a booster capsule announces it.
  void PickUp(BoosterEvent& evt) {
    evt.Toggle = true;
    EventManager::Broadcast(evt);
  }
  bool Shown(const char* indicator) { return Find(indicator)->ActiveSelf(); }
  float Fill(const char* indicator) {
    return Find(std::string(indicator))->Find("Fill")->GetComponent<Image>()->FillAmount();
  }
  size_t SwitchOffs(const char* event) const {
    size_t n = 0;
    for (const std::string& line : log.Of(event)) n += line.ends_with("Toggle=false");
    return n;
  }

  BoosterManager* manager = nullptr;
};

struct KindCase {
  const char* name;
  const char* indicator;
  const char* event;
  int framesToSwitchOff;  // the first frame in which the time since the pickup exceeds the duration
};

class BoosterKinds : public BoosterManagerTest, public ::testing::WithParamInterface<KindCase> {
 protected:
  BoosterEvent& EventOf(const std::string& name) {
    if (name == "BoosterSpeedCollectEvent") return Events().BoosterSpeedCollectEvent;
    if (name == "BoosterWeaponCollectEvent") return Events().BoosterWeaponCollectEvent;
    return Events().BoosterMoneyCollectEvent;
  }
};

TEST_P(BoosterKinds, ShowsDrainsAndSwitchesOffOnce) {
  const KindCase& k = GetParam();
  PickUp(EventOf(k.event));
  EXPECT_TRUE(Shown(k.indicator));
  EXPECT_FLOAT_EQ(Fill(k.indicator), 1.0f);
  Step();
  EXPECT_FLOAT_EQ(Fill(k.indicator), 1.0f - 1.0f / static_cast<float>(k.framesToSwitchOff - 1));
  Step(k.framesToSwitchOff - 2);
  EXPECT_FLOAT_EQ(Fill(k.indicator), 0.0f);
  EXPECT_EQ(SwitchOffs(k.event), 0u);
  EXPECT_TRUE(Shown(k.indicator));
  Step();
  EXPECT_EQ(log.lines.back(), std::string(k.event) + " Toggle=false");
  EXPECT_FALSE(Shown(k.indicator));
  Step(20);
  EXPECT_EQ(SwitchOffs(k.event), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    EachKind, BoosterKinds,
    ::testing::Values(KindCase{"Speed", "Speed", "BoosterSpeedCollectEvent", 5},
                      KindCase{"Weapon", "Weapon", "BoosterWeaponCollectEvent", 3},
                      KindCase{"Money", "Money", "BoosterMoneyCollectEvent", 9}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoosterManagerTest, TheThreeKindsRunSideBySide) {
  PickUp(Events().BoosterSpeedCollectEvent);
  PickUp(Events().BoosterWeaponCollectEvent);
  PickUp(Events().BoosterMoneyCollectEvent);
  Step(3);
  EXPECT_FALSE(Shown("Weapon"));
  EXPECT_TRUE(Shown("Speed"));
  EXPECT_TRUE(Shown("Money"));
  EXPECT_FLOAT_EQ(Fill("Speed"), 0.25f);
  EXPECT_FLOAT_EQ(Fill("Money"), 0.625f);
  Step(6);
  EXPECT_FALSE(Shown("Speed"));
  EXPECT_FALSE(Shown("Money"));
  EXPECT_EQ(SwitchOffs("BoosterSpeedCollectEvent") + SwitchOffs("BoosterWeaponCollectEvent") +
                SwitchOffs("BoosterMoneyCollectEvent"),
            3u);
}

// A second pickup halfway: the fill is full again, the effect is never switched off in between,
// and the switch-off comes one whole duration after the second pickup.
TEST_F(BoosterManagerTest, ASecondPickupRestartsTheTimeWithTheEffectLeftOn) {
  PickUp(Events().BoosterSpeedCollectEvent);
  Step(2);
  EXPECT_FLOAT_EQ(Fill("Speed"), 0.5f);
  PickUp(Events().BoosterSpeedCollectEvent);
  EXPECT_FLOAT_EQ(Fill("Speed"), 1.0f);
  Step(4);
  EXPECT_EQ(SwitchOffs("BoosterSpeedCollectEvent"), 0u);
  EXPECT_TRUE(Shown("Speed"));
  Step();
  EXPECT_EQ(log.Of("BoosterSpeedCollectEvent"),
            (std::vector<std::string>{"BoosterSpeedCollectEvent Toggle=true", "BoosterSpeedCollectEvent Toggle=true",
                                      "BoosterSpeedCollectEvent Toggle=false"}));
  EXPECT_FALSE(Shown("Speed"));
}

// The manager hears its own switch-off (the same shared instance, now false) and must not
// take it for a pickup; nor does a switch-off from elsewhere cut a running booster short.
TEST_F(BoosterManagerTest, SwitchOffsReachingTheManagerChangeNothing) {
  auto& evt = Events().BoosterWeaponCollectEvent;
  PickUp(evt);
  evt.Toggle = false;
  EventManager::Broadcast(evt);
  EXPECT_TRUE(Shown("Weapon"));
  Step(3);
  EXPECT_FALSE(Shown("Weapon"));
  EXPECT_FALSE(evt.Toggle);
  Step(10);
  EXPECT_FALSE(Shown("Weapon"));
  EXPECT_EQ(SwitchOffs("BoosterWeaponCollectEvent"), 2u);  // the one from elsewhere and its own
  EXPECT_EQ(log.lines.size(), 3u);
}

TEST_F(BoosterManagerTest, FrozenWhileTheTimeScaleIsZero) {
  PickUp(Events().BoosterSpeedCollectEvent);
  Step();
  Time::SetTimeScale(0.0f);
  Step(40);
  EXPECT_FLOAT_EQ(Fill("Speed"), 0.75f);
  EXPECT_TRUE(Shown("Speed"));
  EXPECT_EQ(SwitchOffs("BoosterSpeedCollectEvent"), 0u);
  Time::SetTimeScale(1.0f);
  Step(3);
  EXPECT_EQ(SwitchOffs("BoosterSpeedCollectEvent"), 0u);
  Step();
  EXPECT_EQ(SwitchOffs("BoosterSpeedCollectEvent"), 1u);
}

// A reload ends the routines with their manager: nothing is switched off on the way out.
TEST_F(BoosterManagerTest, ATornDownManagerSwitchesNothingOff) {
  PickUp(Events().BoosterMoneyCollectEvent);
  Step();
  engine.scene().Unload();
  Step(20);
  EXPECT_EQ(SwitchOffs("BoosterMoneyCollectEvent"), 0u);
}

}  // namespace
}  // namespace lf::test
