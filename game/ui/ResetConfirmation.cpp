/*
 * Opens and closes one panel from two buttons; being disabled runs the same Close as the cancel
 * button, and a missing panel is skipped.
 */
#include "game/ui/ResetConfirmation.h"


namespace lf {

void ResetConfirmation::Awake() {
  Own(ListenToClicks(openButton, [this] { Open(); }));
  Own(ListenToClicks(cancelButton, [this] { Close(); }));
}

void ResetConfirmation::OnDisable() { Close(); }

void ResetConfirmation::Open() {
  if (GameObject* panel = confirmationPanel.Get()) panel->SetActive(true);
}

void ResetConfirmation::Close() {
  if (GameObject* panel = confirmationPanel.Get()) panel->SetActive(false);
}

}  // namespace lf
