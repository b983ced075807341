#include "game/ui/PauseMenu.h"

#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "game/core/SceneLoader.h"

namespace lf {

void PauseMenu::Awake() {
  Own(ListenToClicks(pauseButton, [this] { Pause(); }));
  Own(ListenToClicks(resumeButton, [this] { Resume(); }));
  Own(ListenToClicks(settingsButton, [this] { OpenSettings(); }));
  Own(ListenToClicks(restartButton, [this] { Restart(); }));
  Own(ListenToClicks(settingsBackButton, [this] { CloseSettings(); }));
}

void PauseMenu::Update() {
  const Keyboard& keys = Input::Keys();
  if (keys.FocusLost()) {
    Pause();
    return;
  }
  bool escape = keys.WentDown(Key::Escape);
  if (!escape && !keys.WentDown(Key::P)) return;
  GameObject* settings = settingsPanel.Get();
  if (escape && settings && settings->ActiveSelf())
    CloseSettings();
  else if (_paused)
    Resume();
  else
    Pause();
}

void PauseMenu::Pause() {
  if (_paused) return;
  _paused = true;
  _resumeTimeScale = Time::TimeScale();
  _switchedOff.clear();
  for (const Ref<Component>& ref : disabledWhilePaused) {
    Component* c = ref.Get();
    if (!c || !c->Enabled()) continue;
    c->SetEnabled(false);
    _switchedOff.push_back(ref);
  }
  Time::SetTimeScale(0.0f);
  Audio::DuckMusic(musicWhilePaused);
  Show(pausePanel, true);
}

// The components come back first: a tutorial switched on again stops time itself, and the
// time scale then set is the one it would have had anyway.
void PauseMenu::Resume() {
  if (!_paused) return;
  _paused = false;
  Show(settingsPanel, false);
  Show(pausePanel, false);
  SwitchBackOn();
  Time::SetTimeScale(_resumeTimeScale);
  Audio::DuckMusic(1.0f);
}

void PauseMenu::OnDestroy() {
  if (_paused) Audio::DuckMusic(1.0f);
}

// The reload keeps the time scale: a restart paused over the start panel would otherwise begin
// a run that never moves, since no panel shows again to let time run.
void PauseMenu::Restart() {
  Resume();
  Time::SetTimeScale(1.0f);
  SceneLoader::ReloadLevel();
}

// The settings take the pause panel's place: its title and buttons would show through the
// settings' translucent backdrop, and the keyboard focus belongs to the settings alone.
// The music comes back to full under the settings, so its volume bar is heard as it is set.
void PauseMenu::OpenSettings() {
  if (!_paused) return;
  Show(pausePanel, false);
  Show(settingsPanel, true);
  Audio::DuckMusic(1.0f);
}

void PauseMenu::CloseSettings() {
  Show(settingsPanel, false);
  if (!_paused) return;
  Show(pausePanel, true);
  Audio::DuckMusic(musicWhilePaused);
}

void PauseMenu::Show(const ObjectRef& panel, bool shown) {
  if (GameObject* p = panel.Get()) p->SetActive(shown);
}

void PauseMenu::SwitchBackOn() {
  for (const Ref<Component>& ref : _switchedOff)
    if (Component* c = ref.Get()) c->SetEnabled(true);
  _switchedOff.clear();
}

}  // namespace lf
