#pragma once
// LoseScreen: the lose panel, shown over the running scene at game over; its button starts a
// new run from the last checkpoint by reloading the scene. It says what that restart keeps
// (the money and upgrade levels saved at the checkpoint: whatever was earned or bought since
// goes back) and sums up the run that ended (distance, kills and coins, from the RunTally).
//
//   Awake      (the panel's first showing) listens to the button.
//   OnEnable   (each showing) writes both texts.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "game/ui/RunTally.h"

namespace lf {

class LoseScreen : public Component {
  LF_COMPONENT(LoseScreen)
 public:
  Ref<Button> restartButton;
  Ref<TextLabel> keepsText;
  Ref<TextLabel> runText;
  Ref<RunTally> tally;

  void VisitFields(FieldVisitor& v) override {
    Field(v, "restartButton", restartButton);
    Field(v, "keepsText", keepsText, kMayBeEmpty);
    Field(v, "runText", runText, kMayBeEmpty);
    Field(v, "tally", tally, kMayBeEmpty);
  }

  void Awake() override;
  void OnEnable() override;

  void OnRestartButtonClick();

  // "Money 1,250 | Damage 3 | Armor 2 | Income 1": what the store holds from the checkpoint.
  static std::string KeepsLine();
  // "412 m | 9 kills | 23 coins".
  static std::string RunLine(const RunTally& tally);
};

}  // namespace lf
