// The course of play across the four screen components: first launch, restart and reset.
#include <gtest/gtest.h>

#include "engine/store/Store.h"
#include "game/core/SaveKeys.h"
#include "game/core/SceneLoader.h"
#include "ScreensFixture.h"

namespace lf {
namespace {

using ScreenFlow = test::ScreensFixture;

// The time scale is what ties the steps together: 0 under the start panel, still 0 once the click
// swaps in the tutorial, and 1 after the touch.
TEST_F(ScreenFlow, FirstLaunchHoldsTimeThroughStartPanelAndTutorialUntilAPress) {
  Load();
  Frames(1);
  EXPECT_TRUE(startPanel->ActiveSelf());
  EXPECT_EQ(Time::TimeScale(), 0.0f) << "the start panel holds the world";
  // The fallback of 1 makes a missing key fail here, so the flag must already be stored as 0 while
  // the start panel still shows.
  EXPECT_EQ(Store::GetInt(SaveKeys::FirstLaunch, 1), 0);

  ASSERT_TRUE(startButton->Click());
  EXPECT_FALSE(startPanel->ActiveSelf());
  EXPECT_TRUE(tutorialPanel->ActiveSelf());
  EXPECT_EQ(Time::TimeScale(), 0.0f) << "the tutorial holds it again within the click";

  Frames(3);
  EXPECT_TRUE(tutorialPanel->ActiveSelf()) << "no press yet";
  Touch(PointerAction::Down);
  Frames(1);
  EXPECT_FALSE(tutorialPanel->ActiveSelf());
  EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(ScreenFlow, AFingerHeldFromBeforeTheTutorialDoesNotEndIt) {
  Load();
  Frames(1);
  // Goes down before the click and stays down, so the tutorial opens under a finger already there
  // and its three frames bring no new press.
  Touch(PointerAction::Down);
  Frames(1);
  startButton->Click();
  Frames(3);
  EXPECT_TRUE(tutorialPanel->ActiveSelf()) << "held, never pressed while the tutorial showed";
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  Touch(PointerAction::Up);
  Frames(1);
  EXPECT_TRUE(tutorialPanel->ActiveSelf()) << "a release is not a press";
  Touch(PointerAction::Down);
  Frames(1);
  EXPECT_FALSE(tutorialPanel->ActiveSelf());
  EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(ScreenFlow, ReturnEndsTheTutorialForAPlayerWithoutAPointer) {
  Load();
  Frames(1);
  startButton->Click();
  Frames(1);
  ASSERT_TRUE(tutorialPanel->ActiveSelf());
  // Down and up both arrive before the frame, so the tutorial has to notice a press whose key is
  // already up again.
  input.keyboard().Inject(Key::Enter, true);
  input.keyboard().Inject(Key::Enter, false);
  Frames(1);
  EXPECT_FALSE(tutorialPanel->ActiveSelf());
  EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(ScreenFlow, GameOverShowsTheLosePanelAndRestartReloadsWithoutPanels) {
  Load();
  Frames(1);
  startButton->Click();
  Touch(PointerAction::Down);
  Frames(2);
  Touch(PointerAction::Up);
  Frames(1);
  ASSERT_EQ(Time::TimeScale(), 1.0f);

  // No frame runs before the checks, so the broadcast itself must show the panel.
  GameOver();
  EXPECT_TRUE(losePanel->ActiveSelf());
  EXPECT_EQ(Time::TimeScale(), 1.0f) << "the lose panel shows over the running world";
  GameOver();
  EXPECT_TRUE(losePanel->ActiveSelf()) << "a second game over changes nothing";

  ASSERT_TRUE(restartButton->Click());
  // The reload runs the fixture's build function again, which reassigns the panel pointers, so the
  // checks below look at new objects.
  Frames(2);
  EXPECT_FALSE(losePanel->ActiveSelf()) << "the reloaded scene's panel";
  EXPECT_FALSE(startPanel->ActiveSelf());
  EXPECT_FALSE(tutorialPanel->ActiveSelf());
  EXPECT_EQ(Time::TimeScale(), 1.0f) << "play runs at once";
}

TEST_F(ScreenFlow, LaterLaunchesLeaveTheTimeScaleAsItIs) {
  Store::SetInt(SaveKeys::FirstLaunch, 0);
  Time::SetTimeScale(1.0f);
  Load();
  Frames(2);
  EXPECT_FALSE(startPanel->ActiveSelf());
  EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(ScreenFlow, AfterTheResetTheStartPanelAndTutorialComeBack) {
  Store::SetInt(SaveKeys::FirstLaunch, 0);
  Load();
  Frames(1);
  ASSERT_FALSE(startPanel->ActiveSelf());
  // Wiping the store removes the 0 set above, so the reloaded scene counts as a first launch
  // again.
  Store::DeleteAll();  // what the reset button does, before its reload
  SceneLoader::ReloadLevel();
  Frames(2);
  EXPECT_TRUE(startPanel->ActiveSelf());
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  startButton->Click();
  EXPECT_TRUE(tutorialPanel->ActiveSelf());
}

}  // namespace
}  // namespace lf
