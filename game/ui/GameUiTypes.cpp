/*
 * Makes the UI component types known to the registry and attaches checks on their data, which
 * report a problem instead of changing any value. RegisterGameUiTypes first registers the types,
 * then adds rules for four of them. Three rules look at single numbers; the one for the overlay
 * looks at the order of components on its object.
 */
#include "game/ui/GameUiTypes.h"

#include <string>
#include <vector>

#include "engine/content/ContentRules.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/ui/DragHint.h"
#include "game/ui/LevelCaption.h"
#include "game/ui/LoseScreen.h"
#include "game/ui/RunTally.h"
#include "game/ui/MoneyManager.h"
#include "game/ui/OverlayController.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/ResetConfirmation.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/StartScreen.h"
#include "game/ui/TutorialController.h"
#include "game/ui/UIManager.h"

namespace lf {
namespace {

// The money manager raises its notifications in its own creation, so the overlay must be made
// first on their shared object, or the buttons start with the faces the designer left.
void CheckOverlay(const OverlayController& overlay, RuleReport& r) {
  std::vector<Component*> components;
  overlay.gameObject().GetComponents(components);
  bool overlaySeen = false;
  // The first MoneyManager in the list decides, and the loop returns there. Overlay then manager
  // passes in silence, manager then overlay gives the first message, and the report after the loop
  // is reached only when the object has no manager.
  for (const Component* c : components) {
    if (c == &overlay) overlaySeen = true;
    if (!dynamic_cast<const MoneyManager*>(c)) continue;
    if (!overlaySeen)
      r.Problem("", "expected the OverlayController before the MoneyManager on their object, found it after");
    return;
  }
  r.Problem("", "expected a MoneyManager after the OverlayController on its object, found none");
}

}  // namespace

void RegisterGameUiTypes() {
  ComponentRegistry::Register<MoneyManager>();
  ComponentRegistry::Register<OverlayController>();
  ComponentRegistry::Register<UIManager>();
  ComponentRegistry::Register<StartScreen>();
  ComponentRegistry::Register<TutorialController>();
  ComponentRegistry::Register<LoseScreen>();
  ComponentRegistry::Register<RunTally>();
  ComponentRegistry::Register<DragHint>();
  ComponentRegistry::Register<LevelCaption>();
  ComponentRegistry::Register<PauseMenu>();
  ComponentRegistry::Register<SettingsPanel>();
  ComponentRegistry::Register<ResetConfirmation>();

  // Hung on the overlay and not on the manager, so an object that holds an overlay but no manager
  // is still reported.
  ContentRules::Add<OverlayController>(CheckOverlay);
  ContentRules::Add<MoneyManager>([](const MoneyManager& m, RuleReport& r) {
    // At 0 or below the booster would take money away with every gain.
    if (!(m.moneyBoostModifier > 0.0f))
      r.Problem("moneyBoostModifier", "expected a factor above 0, found " + std::to_string(m.moneyBoostModifier));
  });
  ContentRules::Add<SettingsPanel>([](const SettingsPanel& p, RuleReport& r) {
    // The range is tested positively and then negated so that NaN, which fails every comparison,
    // is reported too; testing for volumeStep <= 0.0f would let it pass.
    if (!(p.volumeStep > 0.0f && p.volumeStep <= 1.0f))
      r.Problem("volumeStep", "expected a step above 0 and up to 1, found " + std::to_string(p.volumeStep));
    if (!(p.sensitivityStep > 0.0f))
      r.Problem("sensitivityStep", "expected a step above 0, found " + std::to_string(p.sensitivityStep));
  });
  // A distance of 0 is accepted, a swing with no width, while a period of 0 is not.
  ContentRules::Add<DragHint>([](const DragHint& h, RuleReport& r) {
    if (!(h.period > 0.0f)) r.Problem("period", "expected seconds above 0, found " + std::to_string(h.period));
    if (!(h.distance >= 0.0f))
      r.Problem("distance", "expected reference pixels of 0 or more, found " + std::to_string(h.distance));
  });
}

}  // namespace lf
