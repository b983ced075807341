#pragma once
// The screens as the scene holds them: a UIManager with the start, tutorial and lose panels,
// each inactive and carrying its component, with the buttons as children. A headless pointer
// the test presses; frames at 60 Hz. Each load (and reload) builds the same objects again.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"
#include "game/ui/LoseScreen.h"
#include "game/ui/StartScreen.h"
#include "game/ui/TutorialController.h"
#include "game/ui/UIManager.h"

namespace lf::test {

class ScreensFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  ScreensFixture() {
    engine.AddSystem(&input);
  }
  void TearDown() override {
    engine.scene().Unload();
    Time::Reset();
  }

  void Load() {
    engine.scene().Load([this](Scene& s) {
      startPanel = s.CreateObject("Start Panel");
      tutorialPanel = s.CreateObject("Tutorial Panel");
      losePanel = s.CreateObject("Lose Panel");
      for (GameObject* panel : {startPanel, tutorialPanel, losePanel}) panel->SetActive(false);
      startButton = startPanel->AddChild("Start Button")->AddComponent<Button>();
      restartButton = losePanel->AddChild("Restart Button")->AddComponent<Button>();
      auto* start = startPanel->AddComponent<StartScreen>();
      start->startButton = startButton;
      start->tutorialScreen = tutorialPanel;
      tutorialPanel->AddComponent<TutorialController>();
      losePanel->AddComponent<LoseScreen>()->restartButton = restartButton;
      auto* manager = s.CreateObject("UI Manager")->AddComponent<UIManager>();
      manager->startScreen = startPanel;
      manager->loseScreen = losePanel;
      AddToScene(s);
    });
  }
  // What a suite builds over the screens, in the same load.
  virtual void AddToScene(Scene&) {}
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kDt);
  }
  void Touch(PointerAction action) { input.pointer().Inject({action, Vec2{270.0f, 800.0f}}); }
  static void GameOver() { EventManager::Broadcast(GameEventsHandler::Get().GameOverEvent); }

  Input input;
  Engine engine;
  GameObject* startPanel = nullptr;
  GameObject* tutorialPanel = nullptr;
  GameObject* losePanel = nullptr;
  Button* startButton = nullptr;
  Button* restartButton = nullptr;
};

}  // namespace lf::test
