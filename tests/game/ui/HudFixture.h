#pragma once
// Builds the HUD object around the overlay and the money manager (in that order, as the game
// has them): the three upgrade buttons with their faces, price and level labels, the money
// label, the progress bar and the reset button, with one sprite per face. A recorder placed
// ahead of the money manager hears its three notifications from its first price on. Frames
// run at 60 Hz; the recipe builds the same HUD again when the scene reloads.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLabel.h"
#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"
#include "game/ui/MoneyManager.h"
#include "game/ui/OverlayController.h"
#include "support/Heard.h"

namespace lf::test {

// Every raise of the money manager's notifications, as "W1" (weapon, affordable), "A0" (armor,
// not affordable), "M1" (income) in the order heard. Listens from its own creation on.
class EnoughMoneyRecorder : public Component {
  LF_COMPONENT(EnoughMoneyRecorder)
 public:
  void Awake() override {
    MoneyManager* m = gameObject().GetComponent<MoneyManager>();
    ASSERT_NE(m, nullptr);
    Own(m->WeaponEnoughMoney.Add([this](bool yes) { Record('W', yes); }));
    Own(m->ArmorEnoughMoney.Add([this](bool yes) { Record('A', yes); }));
    Own(m->MoneyEnoughMoney.Add([this](bool yes) { Record('M', yes); }));
  }
  std::vector<std::string> raised;

 private:
  void Record(char which, bool yes) { raised.push_back(std::string{which, yes ? '1' : '0'}); }
};

// Which components the HUD object gets, in which order.
struct HudLayout {
  bool overlay = true;
  bool overlayFirst = true;  // false puts the money manager ahead of the overlay
  bool recorder = true;
};

class HudFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  struct UpgradeWidgets {
    Button* button = nullptr;
    Image* face = nullptr;
    TextLabel* cost = nullptr;
    TextLabel* level = nullptr;
  };

  void TearDown() override {
    engine.scene().Unload();
    Time::Reset();
  }

  void Load(HudLayout layout = {}) {
    engine.scene().Load([=, this](Scene& s) { BuildHud(s, layout); });
  }
  // Loads and runs the first frame, so every Start has run.
  void LoadAndStart() {
    Load();
    Step();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(kDt);
  }
  GameEventsHandler& Events() { return GameEventsHandler::Get(); }

  void Kill(int bounty) {
    Events().EnemyKilledEvent.Cost = bounty;
    EventManager::Broadcast(Events().EnemyKilledEvent);
  }
  void CrossCheckpoint() { EventManager::Broadcast(Events().PlayerCheckpointCrossEvent); }
  void Progress() { EventManager::Broadcast(Events().PlayerProgressEvent); }

  static std::string Text(const TextLabel* label) { return label->Text(); }
  static const Sprite* Face(const UpgradeWidgets& w) { return w.face->sprite.Get(); }

  Sprite activeDamage, activeArmor, activeMoney, deactiveDamage, deactiveArmor, deactiveMoney;
  Engine engine;

  OverlayController* overlay = nullptr;
  MoneyManager* money = nullptr;
  EnoughMoneyRecorder* notifications = nullptr;
  UpgradeWidgets dps, armor, income;
  TextLabel* moneyText = nullptr;
  Image* progressBar = nullptr;
  Button* resetButton = nullptr;

 private:
  UpgradeWidgets AddUpgrade(Scene& s, GameObject* hud, const char* name) {
    UpgradeWidgets w;
    GameObject* o = s.CreateObject(name, hud);
    w.button = o->AddComponent<Button>();
    w.face = o->AddComponent<Image>();
    w.cost = s.CreateObject("Cost", o)->AddComponent<TextLabel>();
    w.level = s.CreateObject("Level", o)->AddComponent<TextLabel>();
    return w;
  }

  void BuildHud(Scene& s, HudLayout layout) {
    GameObject* hud = s.CreateObject("HUD");
    overlay = nullptr;
    notifications = nullptr;
    if (layout.overlay && layout.overlayFirst) overlay = hud->AddComponent<OverlayController>();
    if (layout.recorder) notifications = hud->AddComponent<EnoughMoneyRecorder>();
    money = hud->AddComponent<MoneyManager>();
    if (layout.overlay && !layout.overlayFirst) overlay = hud->AddComponent<OverlayController>();
    dps = AddUpgrade(s, hud, "Damage Button");
    armor = AddUpgrade(s, hud, "Armor Button");
    income = AddUpgrade(s, hud, "Income Button");
    moneyText = s.CreateObject("Money", hud)->AddComponent<TextLabel>();
    progressBar = s.CreateObject("Progress Bar", hud)->AddComponent<Image>();
    progressBar->type = ImageType::Filled;
    resetButton = s.CreateObject("Reset Button", hud)->AddComponent<Button>();
    if (overlay) WireOverlay(*overlay);
  }

  void WireOverlay(OverlayController& o) {
    o.dpsUpgradeButton = dps.button;
    o.armorUpgradeButton = armor.button;
    o.moneyUpgradeButton = income.button;
    o.dpsUpgradeButtonImage = dps.face;
    o.armorUpgradeButtonImage = armor.face;
    o.moneyUpgradeButtonImage = income.face;
    o.moneyText = moneyText;
    o.dpsUpgradeCost = dps.cost;
    o.armorUpgradeCost = armor.cost;
    o.moneyUpgradeCost = income.cost;
    o.dpsUpgradeLevel = dps.level;
    o.armorUpgradeLevel = armor.level;
    o.moneyUpgradeLevel = income.level;
    o.progressBar = progressBar;
    o.activeDamage = AssetRef<Sprite>(&activeDamage, "Damage On");
    o.activeArmor = AssetRef<Sprite>(&activeArmor, "Armor On");
    o.activeMoney = AssetRef<Sprite>(&activeMoney, "Money On");
    o.deactiveDamage = AssetRef<Sprite>(&deactiveDamage, "Damage Off");
    o.deactiveArmor = AssetRef<Sprite>(&deactiveArmor, "Armor Off");
    o.deactiveMoney = AssetRef<Sprite>(&deactiveMoney, "Money Off");
    o.resetButton = resetButton;
  }
};

}  // namespace lf::test
