#pragma once
// SettingsPanel: the player's settings as rows of the settings panel: the music and effects
// volumes and the drag sensitivity with a bar and - and + buttons, vibration and reduced
// motion as on/off buttons. Each button changes the setting by one step through
// PlayerSettings (which keeps it in range, saves it and announces it); the rows show the
// values whenever the panel opens and after every change, from wherever it came.
//
//   Awake      listens to the buttons; subscribes to SettingsChangedEvent.
//   OnEnable   shows the stored values.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace lf {

class SettingsChangedEvent;

// One row of a value between two bounds: its buttons, its bar and its label.
struct SettingsSliderRow {
  Ref<Button> lower;
  Ref<Button> raise;
  Ref<Image> fill;
  Ref<TextLabel> value;

  void VisitFields(FieldVisitor& v) {
    Field(v, "lower", lower);
    Field(v, "raise", raise);
    Field(v, "fill", fill);
    Field(v, "value", value);
  }
};

// One on/off row: its button and the label on it.
struct SettingsToggleRow {
  Ref<Button> toggle;
  Ref<TextLabel> value;

  void VisitFields(FieldVisitor& v) {
    Field(v, "toggle", toggle);
    Field(v, "value", value);
  }
};

class SettingsPanel : public Component {
  LF_COMPONENT(SettingsPanel)
 public:
  SettingsSliderRow music;
  SettingsSliderRow effects;
  SettingsSliderRow dragSensitivity;
  SettingsToggleRow vibration;
  SettingsToggleRow reducedMotion;
  // The change of a volume per press (0 to 1), and of the drag sensitivity.
  float volumeStep = 0.1f;
  float sensitivityStep = 0.1f;

  void VisitFields(FieldVisitor& v) override {
    Field(v, "music", music);
    Field(v, "effects", effects);
    Field(v, "dragSensitivity", dragSensitivity);
    Field(v, "vibration", vibration);
    Field(v, "reducedMotion", reducedMotion);
    Field(v, "volumeStep", volumeStep);
    Field(v, "sensitivityStep", sensitivityStep);
  }

  void Awake() override;
  void OnEnable() override;

  void OnSettingsChanged(SettingsChangedEvent& obj);
  // Shows the stored values.
  void Refresh();

  static std::string PercentText(float volume);
  static std::string FactorText(float factor);
  // `value` moved by `steps` steps of `step`, kept on whole steps so repeated presses do not
  // drift away from round values.
  static float Stepped(float value, float step, int steps);

 private:
  static void ShowSlider(const SettingsSliderRow& row, float fill, const std::string& text);
  static void ShowToggle(const SettingsToggleRow& row, bool on);

};

}  // namespace lf
