#pragma once
// PauseMenu: the pause panel and its settings panel. The HUD's pause button, Esc or P, and a
// loss of focus (a call, another window) pause: the world stands at time scale 0 and the
// components listed in disabledWhilePaused (the drag input, the tutorial's wait for a touch)
// are switched off, so nothing under the panel answers. Resume gives back the time scale the
// pause found (0 over the start panel or the tutorial) and switches those components on again;
// Restart starts the run again from the last checkpoint, with time running. The music goes on
// under the panel at musicWhilePaused of its volume (at full under the settings, where its
// volume is set); the panel's clicks still sound.
//
//   Awake      listens to the buttons.
//   Update     Esc or P pauses or resumes (Esc closes the settings first); a focus loss pauses.
//   OnDestroy  the music is back at its full volume for the next scene.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"

namespace lf {

class PauseMenu : public Component {
  LF_COMPONENT(PauseMenu)
 public:
  ObjectRef pausePanel;
  ObjectRef settingsPanel;
  Ref<Button> pauseButton;
  Ref<Button> resumeButton;
  Ref<Button> settingsButton;
  Ref<Button> restartButton;
  Ref<Button> settingsBackButton;
  std::vector<Ref<Component>> disabledWhilePaused;
  float musicWhilePaused = 0.25f;

  void VisitFields(FieldVisitor& v) override {
    Field(v, "pausePanel", pausePanel);
    Field(v, "settingsPanel", settingsPanel);
    Field(v, "pauseButton", pauseButton);
    Field(v, "resumeButton", resumeButton);
    Field(v, "settingsButton", settingsButton);
    Field(v, "restartButton", restartButton);
    Field(v, "settingsBackButton", settingsBackButton);
    Field(v, "disabledWhilePaused", disabledWhilePaused);
    Field(v, "musicWhilePaused", musicWhilePaused);
  }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  bool IsPaused() const { return _paused; }
  void Pause();
  void Resume();
  void Restart();
  void OpenSettings();
  void CloseSettings();

 private:
  static void Show(const ObjectRef& panel, bool shown);
  void SwitchBackOn();

  bool _paused = false;
  float _resumeTimeScale = 1.0f;
  std::vector<Ref<Component>> _switchedOff;
};

}  // namespace lf
