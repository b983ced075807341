/*
 * Turns button presses into stored settings, and stored settings into what the rows show. A press
 * only writes to PlayerSettings; no click handler touches a row. Refresh redraws all rows when the
 * panel is enabled and on each SettingsChangedEvent, so they show what was stored rather than what
 * was asked for.
 */
#include "game/ui/SettingsPanel.h"

#include <cmath>
#include <cstdio>

#include "game/core/EventManager.h"
#include "game/core/PlayerSettings.h"
#include "game/core/SettingsChangedEvent.h"

namespace lf {

void SettingsPanel::Awake() {
  Own(ListenToClicks(music.lower,
                     [this] { PlayerSettings::SetMusicVolume(Stepped(PlayerSettings::MusicVolume(), volumeStep, -1)); }));
  Own(ListenToClicks(music.raise,
                     [this] { PlayerSettings::SetMusicVolume(Stepped(PlayerSettings::MusicVolume(), volumeStep, 1)); }));
  Own(ListenToClicks(effects.lower,
                     [this] { PlayerSettings::SetEffectsVolume(Stepped(PlayerSettings::EffectsVolume(), volumeStep, -1)); }));
  Own(ListenToClicks(effects.raise,
                     [this] { PlayerSettings::SetEffectsVolume(Stepped(PlayerSettings::EffectsVolume(), volumeStep, 1)); }));
  Own(ListenToClicks(dragSensitivity.lower, [this] {
    PlayerSettings::SetDragSensitivity(Stepped(PlayerSettings::DragSensitivity(), sensitivityStep, -1));
  }));
  Own(ListenToClicks(dragSensitivity.raise, [this] {
    PlayerSettings::SetDragSensitivity(Stepped(PlayerSettings::DragSensitivity(), sensitivityStep, 1));
  }));
  Own(ListenToClicks(vibration.toggle, [] { PlayerSettings::SetVibration(!PlayerSettings::Vibration()); }));
  Own(ListenToClicks(reducedMotion.toggle, [] { PlayerSettings::SetReducedMotion(!PlayerSettings::ReducedMotion()); }));
  Own(EventManager::AddListener<SettingsChangedEvent, &SettingsPanel::OnSettingsChanged>(this));
}

void SettingsPanel::OnEnable() { Refresh(); }

void SettingsPanel::OnSettingsChanged(SettingsChangedEvent&) { Refresh(); }

void SettingsPanel::Refresh() {
  float musicVolume = PlayerSettings::MusicVolume();
  float effectsVolume = PlayerSettings::EffectsVolume();
  float sensitivity = PlayerSettings::DragSensitivity();
  constexpr float low = PlayerSettings::kMinDragSensitivity, high = PlayerSettings::kMaxDragSensitivity;
  ShowSlider(music, musicVolume, PercentText(musicVolume));
  ShowSlider(effects, effectsVolume, PercentText(effectsVolume));
  // The bar takes 0 to 1, so the sensitivity's range is mapped onto it: with bounds of 0.5 and 2,
  // say, 1.25 would fill half.
  ShowSlider(dragSensitivity, (sensitivity - low) / (high - low), FactorText(sensitivity));
  ShowToggle(vibration, PlayerSettings::Vibration());
  ShowToggle(reducedMotion, PlayerSettings::ReducedMotion());
}

// Rounds to the nearest whole percent: 0.699 reads "70%", where a cast alone would cut it to 69.
std::string SettingsPanel::PercentText(float volume) {
  return std::to_string(static_cast<int>(std::lround(volume * 100.0f))) + "%";
}

// Keeps one decimal, so with a sensitivityStep finer than 0.1 neighbouring values can read the
// same.
std::string SettingsPanel::FactorText(float factor) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1fx", static_cast<double>(factor));
  return text;
}

float SettingsPanel::Stepped(float value, float step, int steps) {
  // Written as a negated test so that a NaN step is turned away along with zero, which would
  // divide by zero below.
  if (!(step > 0.0f)) return value;
  // Snaps to the nearest whole step, then moves: 0.72 raised by 0.1 is 7 + 1 steps, giving 0.8.
  // Nothing is clamped here, so 1.0 becomes 1.1 and the setter has to keep the range.
  return (std::round(value / step) + static_cast<float>(steps)) * step;
}

void SettingsPanel::ShowSlider(const SettingsSliderRow& row, float fill, const std::string& text) {
  if (Image* image = row.fill.Get()) image->SetFillAmount(fill);
  if (TextLabel* label = row.value.Get()) label->SetText(text);
}

void SettingsPanel::ShowToggle(const SettingsToggleRow& row, bool on) {
  if (TextLabel* label = row.value.Get()) label->SetText(on ? "On" : "Off");
}

}  // namespace lf
