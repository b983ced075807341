/*
 * Keeps the in-run overlay in step with the money, the upgrades and the progress through the
 * level. A click goes to the MoneyManager on the same object, and after a paid upgrade the new
 * price and level are read back from it; the money total arrives by event and the button faces by
 * notification. The bar is separate: progress events move a target, Update draws the bar towards
 * it, and checkpoints count the sections. Awake has to subscribe before the manager's Awake runs,
 * while prices are read only in Start, once the manager has loaded them.
 */
#include "game/ui/OverlayController.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/store/Store.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"
#include "game/core/SaveKeys.h"
#include "game/core/SceneLoader.h"
#include "game/core/VarSaver.h"
#include "game/ui/MoneyManager.h"

namespace lf {
namespace {

// The bar is split into this many equal sections, numbered 0 to 2, and a checkpoint closes each.
constexpr int kSections = 3;

// A reference that resolves to nothing is passed over without a message, here and in the two
// helpers below.
void SetText(const Ref<TextLabel>& label, std::string text) {
  if (TextLabel* l = label.Get()) l->SetText(std::move(text));
}

void ShowFace(const Ref<Image>& image, const AssetRef<Sprite>& face) {
  if (Image* i = image.Get()) i->sprite = face;
}

void SetFill(const Ref<Image>& image, float fill) {
  if (Image* i = image.Get()) i->SetFillAmount(fill);
}

// The store is a file a player can edit; outside 0..2 the section would never wrap, and every
// level end would ask for a boss that no section has.
int ReadSection() {
  const int section = Store::GetInt(SaveKeys::SectionNumber, 0);
  if (section >= 0 && section < kSections) return section;
  Log::Warning("OverlayController: stored \"%s\" is %d, outside 0..%d; using 0", SaveKeys::SectionNumber, section,
               kSections - 1);
  return 0;
}

}  // namespace

void OverlayController::VisitFields(FieldVisitor& v) {
  Field(v, "dpsUpgradeButton", dpsUpgradeButton);
  Field(v, "armorUpgradeButton", armorUpgradeButton);
  Field(v, "moneyUpgradeButton", moneyUpgradeButton);
  Field(v, "dpsUpgradeButtonImage", dpsUpgradeButtonImage);
  Field(v, "armorUpgradeButtonImage", armorUpgradeButtonImage);
  Field(v, "moneyUpgradeButtonImage", moneyUpgradeButtonImage);
  Field(v, "moneyText", moneyText);
  Field(v, "dpsUpgradeCost", dpsUpgradeCost);
  Field(v, "armorUpgradeCost", armorUpgradeCost);
  Field(v, "moneyUpgradeCost", moneyUpgradeCost);
  Field(v, "dpsUpgradeLevel", dpsUpgradeLevel);
  Field(v, "armorUpgradeLevel", armorUpgradeLevel);
  Field(v, "moneyUpgradeLevel", moneyUpgradeLevel);
  Field(v, "progressBar", progressBar);
  Field(v, "activeDamage", activeDamage);
  Field(v, "activeArmor", activeArmor);
  Field(v, "activeMoney", activeMoney);
  Field(v, "deactiveDamage", deactiveDamage);
  Field(v, "deactiveArmor", deactiveArmor);
  Field(v, "deactiveMoney", deactiveMoney);
  Field(v, "resetButton", resetButton);
  Field(v, "purchaseSound", purchaseSound, kMayBeEmpty);
  Field(v, "deniedSound", deniedSound, kMayBeEmpty);
}

void OverlayController::Awake() {
  AddClickHandlers();
  Own(EventManager::AddListener<MoneyAmountChangeEvent, &OverlayController::OnMoneyAmountChange>(this));
  Own(EventManager::AddListener<PlayerProgressEvent, &OverlayController::OnPlayerProgress>(this));
  Own(EventManager::AddListener<PlayerCheckpointCrossEvent, &OverlayController::OnPlayerCheckPointCross>(this));
  ListenToMoneyManager();
  LoadProgress();
  PublishSlots();
}

void OverlayController::Start() {
  // Without a manager the labels keep their texts. The money total is not written here, since the
  // manager broadcasts it from its own Start.
  if (!_moneyManager) return;
  SetText(moneyUpgradeCost, FormatN0(_moneyManager->MoneyUpgradeCost()));
  SetText(dpsUpgradeCost, FormatN0(_moneyManager->DamageUpgradeCost()));
  SetText(armorUpgradeCost, FormatN0(_moneyManager->HealthUpgradeCost()));
  SetText(moneyUpgradeLevel, FormatLevel(_moneyManager->MoneyUpgradeLevel()));
  SetText(dpsUpgradeLevel, FormatLevel(_moneyManager->DamageUpgradeLevel()));
  SetText(armorUpgradeLevel, FormatLevel(_moneyManager->HealthUpgradeLevel()));
}

void OverlayController::Update() {
  Image* bar = progressBar.Get();
  if (!bar) return;
  // Each frame closes the share t of the remaining gap, so the bar slows as it nears the target:
  // from 0.20 towards 0.30 with a frame of 0.02 s it moves to 0.202. The upper limit of 1 makes a
  // very long frame land on the target instead of shooting past it.
  const float t = std::clamp(Time::DeltaTime(), 0.0f, 1.0f);
  const float fill = bar->FillAmount();
  bar->SetFillAmount(fill + (_progress - fill) * t);
}

void OverlayController::AddClickHandlers() {
  Own(ListenToClicks(dpsUpgradeButton, [this] { OnDPSUpgradeButtonClick(); }));
  Own(ListenToClicks(armorUpgradeButton, [this] { OnArmorUpgradeButtonClick(); }));
  Own(ListenToClicks(moneyUpgradeButton, [this] { OnMoneyUpgradeButtonClick(); }));
  Own(ListenToClicks(resetButton, [this] { OnResetButtonClick(); }));
}

void OverlayController::ListenToMoneyManager() {
  // Stays null when there is none, so Start and the click handlers test it before use.
  _moneyManager = gameObject().GetComponent<MoneyManager>();
  if (!_moneyManager) {
    Log::Error("OverlayController: no MoneyManager on \"%s\"; the upgrade buttons do nothing",
               gameObject().Name().c_str());
    return;
  }
  Own(_moneyManager->MoneyEnoughMoney.Add([this](bool affordable) { ActivateMoneyButton(affordable); }));
  Own(_moneyManager->WeaponEnoughMoney.Add([this](bool affordable) { ActivateWeaponButton(affordable); }));
  Own(_moneyManager->ArmorEnoughMoney.Add([this](bool affordable) { ActivateArmorButton(affordable); }));
}

void OverlayController::PublishSlots() const {
  HudSlots& slots = VarSaver::Run().hud;
  slots.money = moneyText.Id();
  slots.upgrades[0] = {"damage", dpsUpgradeButton.Id(), dpsUpgradeCost.Id(), dpsUpgradeLevel.Id()};
  slots.upgrades[1] = {"armor", armorUpgradeButton.Id(), armorUpgradeCost.Id(), armorUpgradeLevel.Id()};
  // The upgrade called money in this class is published as "income"; slots.money above is the
  // label of the total.
  slots.upgrades[2] = {"income", moneyUpgradeButton.Id(), moneyUpgradeCost.Id(), moneyUpgradeLevel.Id()};
}

void OverlayController::LoadProgress() {
  VarSaver::SectionNumber = ReadSection();
  // The cast comes before the division, as whole numbers would give 0 for every section. Section 2
  // starts the bar at about 0.667, and the fill is set at once so that the bar does not creep up
  // from its old place when the scene starts.
  _progress = static_cast<float>(VarSaver::SectionNumber) / kSections;
  SetFill(progressBar, _progress);
}

// A level fills a third of the bar over its chunks' progress triggers.
void OverlayController::OnPlayerProgress(PlayerProgressEvent&) {
  // With a LevelLength of 8 there are 24 steps, so each trigger adds 1/24 and the eight of one
  // level add a third. A length of 0 would make the step infinite, hence the early return, which
  // warns only once per component.
  const int steps = VarSaver::LevelLength * kSections;
  if (steps == 0) {
    if (!_levelLengthWarned)
      Log::Warning("OverlayController: the level holds no chunks (LevelLength 0); the progress bar stays put");
    _levelLengthWarned = true;
    return;
  }
  // Only the target moves here; Update brings the bar after it.
  _progress += 1.0f / static_cast<float>(steps);
}

// The checkpoint saves the store after its broadcast.
void OverlayController::OnPlayerCheckPointCross(PlayerCheckpointCrossEvent&) {
  VarSaver::SectionNumber += 1;
  // Equality is enough because ReadSection lets in only 0 to 2 and the number grows by one: 0, 1,
  // 2, then 3, which wraps to 0. Fill and target are both cleared, since clearing the target alone
  // would make the full bar slide backwards.
  if (VarSaver::SectionNumber == kSections) {
    VarSaver::SectionNumber = 0;
    SetFill(progressBar, 0.0f);
    _progress = 0.0f;
  }
  // Stored after the wrap, so the value written is within the range LoadProgress accepts on the
  // next start.
  Store::SetInt(SaveKeys::SectionNumber, VarSaver::SectionNumber);
}

void OverlayController::OnMoneyAmountChange(MoneyAmountChangeEvent& obj) { SetText(moneyText, FormatN0(obj.Amount)); }

// Only the picture changes. The button still takes clicks, and one without enough money is turned
// down by the manager's own check.
void OverlayController::ActivateWeaponButton(bool affordable) {
  ShowFace(dpsUpgradeButtonImage, affordable ? activeDamage : deactiveDamage);
}

void OverlayController::ActivateArmorButton(bool affordable) {
  ShowFace(armorUpgradeButtonImage, affordable ? activeArmor : deactiveArmor);
}

void OverlayController::ActivateMoneyButton(bool affordable) {
  ShowFace(moneyUpgradeButtonImage, affordable ? activeMoney : deactiveMoney);
}

// The money label and the faces follow through the manager's broadcast and notifications.
void OverlayController::OnDPSUpgradeButtonClick() {
  // A missing manager counts as a refusal, so the click gets the denied sound and the labels stay.
  if (AnswerPurchase(_moneyManager && _moneyManager->TryWeaponUpgrade())) ShowDamageUpgrade();
}

void OverlayController::OnArmorUpgradeButtonClick() {
  if (AnswerPurchase(_moneyManager && _moneyManager->TryHealthUpgrade())) ShowHealthUpgrade();
}

void OverlayController::OnMoneyUpgradeButtonClick() {
  if (AnswerPurchase(_moneyManager && _moneyManager->TryMoneyUpgrade())) ShowMoneyUpgrade();
}

// Hands its argument back so that a handler can play the answer and test the result in one
// condition. Either sound may be left empty, which makes that answer silent.
bool OverlayController::AnswerPurchase(bool bought) const {
  const AssetRef<SoundRecipe>& sound = bought ? purchaseSound : deniedSound;
  if (sound) Audio::Play(*sound);
  return bought;
}

// This and the two methods below use the manager unchecked: they run only after a purchase
// succeeded, which needs one.
void OverlayController::ShowDamageUpgrade() {
  SetText(dpsUpgradeCost, FormatN0(_moneyManager->DamageUpgradeCost()));
  SetText(dpsUpgradeLevel, FormatLevel(_moneyManager->DamageUpgradeLevel()));
}

void OverlayController::ShowHealthUpgrade() {
  SetText(armorUpgradeCost, FormatN0(_moneyManager->HealthUpgradeCost()));
  SetText(armorUpgradeLevel, FormatLevel(_moneyManager->HealthUpgradeLevel()));
}

void OverlayController::ShowMoneyUpgrade() {
  SetText(moneyUpgradeCost, FormatN0(_moneyManager->MoneyUpgradeCost()));
  SetText(moneyUpgradeLevel, FormatLevel(_moneyManager->MoneyUpgradeLevel()));
}

// Everything goes, so the next scene starts as a first launch.
void OverlayController::OnResetButtonClick() {
  // The store is emptied before the reload because the new scene's components read it as they
  // wake; with no keys left, money, levels and section fall back to 0.
  Store::DeleteAll();
  Store::Save();
  SceneLoader::ReloadLevel();
}

std::string OverlayController::FormatN0(int value) {
  // Widened so that the lowest int has a magnitude too.
  int64_t magnitude = value < 0 ? -int64_t{value} : int64_t{value};
  std::string digits = std::to_string(magnitude);
  // The sign is kept apart from the digits so that it does not count towards a group: -1250 gives
  // "-1,250".
  std::string out = value < 0 ? "-" : "";
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever a multiple of three digits is still to come. For 1234567 that is
    // before the 2, with six left, and before the 5, with three left, giving "1,234,567". The test
    // on i keeps 123 from becoming ",123".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// Levels count from 0, so an upgrade not yet bought reads "Level 0".
std::string OverlayController::FormatLevel(int level) { return "Level " + std::to_string(level); }

}  // namespace lf
