#include "game/ui/PauseMenu.h"

#include <gtest/gtest.h>

#include <functional>

#include "ScreensFixture.h"
#include "engine/audio/Audio.h"
#include "engine/store/Store.h"
#include "game/core/SaveKeys.h"

namespace lf::test {
namespace {

// Counts its frames: a stand-in for the drag input, which must not answer under the pause.
class FrameCounter : public Component {
  LF_COMPONENT(FrameCounter)
 public:
  void Update() override { ++frames; }
  int frames = 0;
};

// The screens with the pause and settings panels over them, a pause button, and the menu
// that switches the tutorial and a frame counter off while paused.
class PauseMenuTest : public ScreensFixture {
 protected:
  void AddToScene(Scene& s) override {
    pausePanel = s.CreateObject("Pause Panel");
    settingsPanel = s.CreateObject("Settings Panel");
    pausePanel->SetActive(false);
    settingsPanel->SetActive(false);
    pauseButton = s.CreateObject("Pause Button")->AddComponent<Button>();
    resumeButton = pausePanel->AddChild("Resume Button")->AddComponent<Button>();
    settingsButton = pausePanel->AddChild("Settings Button")->AddComponent<Button>();
    pauseRestartButton = pausePanel->AddChild("Restart Button")->AddComponent<Button>();
    backButton = settingsPanel->AddChild("Back Button")->AddComponent<Button>();
    counter = s.CreateObject("Player")->AddComponent<FrameCounter>();
    menu = s.CreateObject("Pause Menu")->AddComponent<PauseMenu>();
    menu->pausePanel = pausePanel;
    menu->settingsPanel = settingsPanel;
    menu->pauseButton = pauseButton;
    menu->resumeButton = resumeButton;
    menu->settingsButton = settingsButton;
    menu->restartButton = pauseRestartButton;
    menu->settingsBackButton = backButton;
    menu->disabledWhilePaused = {Ref<Component>(tutorialPanel->GetComponent<TutorialController>()),
                                 Ref<Component>(counter)};
  }

  void Press(Key key) {
    input.keyboard().Inject(key, true);
    input.keyboard().Inject(key, false);
    Frames(1);
  }
  // A touch on the middle of the screen: down in one frame, up in the next.
  void Tap() {
    Touch(PointerAction::Down);
    Frames(1);
    Touch(PointerAction::Up);
    Frames(1);
  }

  GameObject* pausePanel = nullptr;
  GameObject* settingsPanel = nullptr;
  Button* pauseButton = nullptr;
  Button* resumeButton = nullptr;
  Button* settingsButton = nullptr;
  Button* pauseRestartButton = nullptr;
  Button* backButton = nullptr;
  FrameCounter* counter = nullptr;
  PauseMenu* menu = nullptr;
};

TEST_F(PauseMenuTest, ResumeGivesBackTheTimeScaleThePauseFound) {
  struct Case {
    const char* name;
    std::function<void()> reach;  // from a fresh store and scene
    float timeScale;
    std::function<GameObject*()> under;  // the panel that shows under the pause, if any
  };
  const Case cases[] = {
      {"InPlay",
       [this] {
         Store::SetInt(SaveKeys::FirstLaunch, 0);
         Load();
         Frames(1);
       },
       1.0f, [] { return nullptr; }},
      {"OverTheStartPanel",
       [this] {
         Load();
         Frames(1);
       },
       0.0f, [this] { return startPanel; }},
      {"OverTheTutorial",
       [this] {
         Load();
         Frames(1);
         startButton->Click();
         Frames(1);
       },
       0.0f, [this] { return tutorialPanel; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Store::UseMemory();
    Time::SetTimeScale(1.0f);
    c.reach();
    ASSERT_EQ(Time::TimeScale(), c.timeScale);
    pauseButton->Click();
    Frames(3);
    EXPECT_TRUE(pausePanel->ActiveSelf());
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    resumeButton->Click();
    Frames(1);
    EXPECT_FALSE(pausePanel->ActiveSelf());
    EXPECT_EQ(Time::TimeScale(), c.timeScale);
    if (GameObject* panel = c.under()) {
      EXPECT_TRUE(panel->ActiveSelf()) << "the panel under the pause stays";
    }
  }
}

// A press on the pause panel is not the touch the tutorial waits for, before or after resume.
TEST_F(PauseMenuTest, TouchesOnThePausePanelLeaveTheTutorialWaiting) {
  Load();
  Frames(1);
  startButton->Click();
  Frames(1);
  Press(Key::Escape);
  Tap();
  EXPECT_TRUE(tutorialPanel->ActiveSelf());
  resumeButton->Click();
  Frames(1);
  EXPECT_TRUE(tutorialPanel->ActiveSelf());
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  Tap();
  EXPECT_FALSE(tutorialPanel->ActiveSelf());
  EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(PauseMenuTest, ComponentsListedStandStillWhilePausedAndRunAfter) {
  Store::SetInt(SaveKeys::FirstLaunch, 0);
  Load();
  Frames(2);
  int before = counter->frames;
  pauseButton->Click();
  Frames(5);
  EXPECT_EQ(counter->frames, before);
  resumeButton->Click();
  Frames(5);
  EXPECT_EQ(counter->frames, before + 5);
}

TEST_F(PauseMenuTest, EscapeAndPToggleAndAFocusLossPauses) {
  Store::SetInt(SaveKeys::FirstLaunch, 0);
  Load();
  Frames(1);
  Press(Key::P);
  EXPECT_TRUE(menu->IsPaused());
  Press(Key::P);
  EXPECT_FALSE(menu->IsPaused());
  EXPECT_EQ(Time::TimeScale(), 1.0f);

  input.keyboard().InjectFocusLoss();
  Frames(1);
  EXPECT_TRUE(menu->IsPaused());
  input.keyboard().InjectFocusLoss();
  Frames(1);
  EXPECT_TRUE(menu->IsPaused()) << "a second loss keeps it paused";

  settingsButton->Click();
  EXPECT_TRUE(settingsPanel->ActiveSelf());
  Press(Key::Escape);
  EXPECT_FALSE(settingsPanel->ActiveSelf()) << "Escape closes the settings first";
  EXPECT_TRUE(pausePanel->ActiveSelf());
  EXPECT_TRUE(menu->IsPaused());
  Press(Key::Escape);
  EXPECT_FALSE(menu->IsPaused());
  EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(PauseMenuTest, SettingsOpenFromThePauseAndBackLeavesItPaused) {
  Store::SetInt(SaveKeys::FirstLaunch, 0);
  Load();
  Frames(1);
  menu->OpenSettings();
  EXPECT_FALSE(settingsPanel->ActiveSelf()) << "not without the pause";
  pauseButton->Click();
  settingsButton->Click();
  EXPECT_TRUE(settingsPanel->ActiveSelf());
  EXPECT_FALSE(pausePanel->ActiveSelf()) << "the settings stand in for the pause panel";
  backButton->Click();
  EXPECT_FALSE(settingsPanel->ActiveSelf());
  EXPECT_TRUE(pausePanel->ActiveSelf());
  settingsButton->Click();
  Press(Key::P);
  EXPECT_FALSE(menu->IsPaused());
  EXPECT_FALSE(settingsPanel->ActiveSelf()) << "resume closes both";
  EXPECT_FALSE(pausePanel->ActiveSelf());
}

// Paused over the start panel, a restart must still begin a run that moves: the reload keeps
// the time scale, and the start panel does not come again to let time run.
TEST_F(PauseMenuTest, RestartReloadsWithTimeRunning) {
  Load();
  Frames(1);
  pauseButton->Click();
  pauseRestartButton->Click();
  Frames(2);
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_FALSE(startPanel->ActiveSelf());
  EXPECT_FALSE(pausePanel->ActiveSelf());
  EXPECT_FALSE(menu->IsPaused());
}

// The effects stop with the world; the music goes on, quieter, until the game goes on (at full
// under the settings, where its volume is set), and a restart brings it back to full.
TEST_F(PauseMenuTest, MusicIsDuckedWhilePaused) {
  Store::SetInt(SaveKeys::FirstLaunch, 0);
  Load();
  Frames(1);
  menu->musicWhilePaused = 0.3f;
  Press(Key::P);
  EXPECT_FLOAT_EQ(Audio::MusicDuck(), 0.3f);
  Press(Key::P);
  EXPECT_FLOAT_EQ(Audio::MusicDuck(), 1.0f);
  pauseButton->Click();
  EXPECT_FLOAT_EQ(Audio::MusicDuck(), 0.3f);
  settingsButton->Click();
  EXPECT_FLOAT_EQ(Audio::MusicDuck(), 1.0f);
  backButton->Click();
  EXPECT_FLOAT_EQ(Audio::MusicDuck(), 0.3f);
  pauseRestartButton->Click();
  Frames(2);
  EXPECT_FLOAT_EQ(Audio::MusicDuck(), 1.0f);
}

}  // namespace
}  // namespace lf::test
