#pragma once
// OverlayController: the in-run HUD. Shows the money total, the three upgrade buttons with
// their price, level and an affordable or unaffordable face, and the level's progress bar; the
// buttons buy through the money manager on the same object (with a sound for a purchase and
// one for a refusal), and the reset button wipes all saved progress. It also keeps the section
// counter (0, 1, 2, then 0 again), advanced at each checkpoint.
//
//   Awake      hooks up its buttons, subscribes, and adds its handlers to the money manager's
//              notifications, so it must come before the money manager on their object (the
//              manager raises them in its own Awake); then reads the section back (outside
//              0..2 as 0) and shows it on the bar at once; publishes its labels and buttons
//              as the HUD's slots (VarSaver::Run().hud).
//   Start      fills the price and level labels.
//   Update     eases the bar toward the progress (still while the time scale is 0).
//   OnDestroy  the notifications go with the money manager, on the same object.
#include <string>

#include "engine/audio/SoundRecipe.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Sprite.h"

namespace lf {

class Button;
class Image;
class TextLabel;
class MoneyManager;
class MoneyAmountChangeEvent;
class PlayerProgressEvent;
class PlayerCheckpointCrossEvent;

class OverlayController : public Component {
  LF_COMPONENT(OverlayController)
 public:
  Ref<Button> dpsUpgradeButton;
  Ref<Button> armorUpgradeButton;
  Ref<Button> moneyUpgradeButton;
  Ref<Image> dpsUpgradeButtonImage;
  Ref<Image> armorUpgradeButtonImage;
  Ref<Image> moneyUpgradeButtonImage;
  Ref<TextLabel> moneyText;
  Ref<TextLabel> dpsUpgradeCost;
  Ref<TextLabel> armorUpgradeCost;
  Ref<TextLabel> moneyUpgradeCost;
  Ref<TextLabel> dpsUpgradeLevel;
  Ref<TextLabel> armorUpgradeLevel;
  Ref<TextLabel> moneyUpgradeLevel;
  Ref<Image> progressBar;
  AssetRef<Sprite> activeDamage;
  AssetRef<Sprite> activeArmor;
  AssetRef<Sprite> activeMoney;
  AssetRef<Sprite> deactiveDamage;
  AssetRef<Sprite> deactiveArmor;
  AssetRef<Sprite> deactiveMoney;
  Ref<Button> resetButton;
  // Played when an upgrade button buys, and when it cannot for want of money.
  AssetRef<SoundRecipe> purchaseSound;
  AssetRef<SoundRecipe> deniedSound;

  void VisitFields(FieldVisitor& v) override;

  void Awake() override;
  void Start() override;
  void Update() override;

  void OnMoneyAmountChange(MoneyAmountChangeEvent& obj);
  void OnPlayerProgress(PlayerProgressEvent& obj);
  void OnPlayerCheckPointCross(PlayerCheckpointCrossEvent& obj);

  void ActivateWeaponButton(bool affordable);
  void ActivateArmorButton(bool affordable);
  void ActivateMoneyButton(bool affordable);

  void OnDPSUpgradeButtonClick();
  void OnArmorUpgradeButtonClick();
  void OnMoneyUpgradeButtonClick();
  void OnResetButtonClick();

  // The fill amount the bar moves toward.
  float Progress() const { return _progress; }

  // Digits grouped by three with ",", a leading "-" below 0: 1234567 is "1,234,567".
  static std::string FormatN0(int value);
  static std::string FormatLevel(int level);

 private:
  void AddClickHandlers();
  // Plays the purchase's answer; returns `bought`.
  bool AnswerPurchase(bool bought) const;
  void ListenToMoneyManager();
  void LoadProgress();
  void PublishSlots() const;
  void ShowDamageUpgrade();
  void ShowHealthUpgrade();
  void ShowMoneyUpgrade();

  MoneyManager* _moneyManager = nullptr;
  float _progress = 0.0f;
  bool _levelLengthWarned = false;
};

}  // namespace lf
