/*
 * Fills the lose panel's two texts at each showing and reloads the level on a click. The first
 * text comes from the store and not from the MoneyManager, whose running totals may already be
 * ahead of the checkpoint; the second comes from the live tally.
 */
#include "game/ui/LoseScreen.h"

#include <cmath>

#include "engine/store/Store.h"
#include "game/core/SaveKeys.h"
#include "game/core/SceneLoader.h"
#include "game/ui/OverlayController.h"

namespace lf {
namespace {

// Only exactly 1 takes the singular: "1 kill", but "0 kills".
std::string Counted(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

}  // namespace

void LoseScreen::Awake() { Own(ListenToClicks(restartButton, [this] { OnRestartButtonClick(); })); }

void LoseScreen::OnEnable() {
  if (TextLabel* keeps = keepsText.Get()) keeps->SetText(KeepsLine());
  // Without a tally the label keeps the text it had.
  if (TextLabel* run = runText.Get(); run && tally) run->SetText(RunLine(*tally));
}

void LoseScreen::OnRestartButtonClick() { SceneLoader::ReloadLevel(); }

// The same keys and defaults the restart reads them back with; the armor level is the saved
// maximum health less its base point.
std::string LoseScreen::KeepsLine() {
  int money = Store::GetInt(SaveKeys::MoneyTotal, 0);
  int damage = Store::GetInt(SaveKeys::WeaponUpgradeLevel, 0);
  // A stored 3 reads as Armor 2, and a missing key as Armor 0.
  int armor = Store::GetInt(SaveKeys::MaxHealth, 1) - 1;
  int income = Store::GetInt(SaveKeys::MoneyUpgradeLevel, 0);
  return "Money " + OverlayController::FormatN0(money) + " | Damage " + std::to_string(damage) + " | Armor " +
         std::to_string(armor) + " | Income " + std::to_string(income);
}

std::string LoseScreen::RunLine(const RunTally& tally) {
  // Rounds to the nearest metre, so 411.6 gives 412 where a plain cast would give 411.
  int metres = static_cast<int>(std::lround(tally.Distance()));
  return OverlayController::FormatN0(metres) + " m | " + Counted(tally.Kills(), "kill", "kills") + " | " +
         Counted(tally.Coins(), "coin", "coins");
}

}  // namespace lf
