/*
 * Checks that a hit on the player shows a colored image at once and that it fades out even while
 * the game is paused. The tests broadcast the damage event and then step frames to let the fade
 * run.
 */
#include "game/feedback/ScreenFlash.h"

#include <gtest/gtest.h>

#include "FeedbackFixture.h"
#include "engine/ui/Image.h"
#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"

namespace lf::test {
namespace {

class ScreenFlashTest : public FeedbackFixture {
 protected:
  void LoadFlash() {
    Load([this](Scene& s) {
      GameObject* object = s.CreateObject("Screen Flash");
      image = object->AddComponent<Image>();
      flash = object->AddComponent<ScreenFlash>();
    });
    Step();
  }
  Image* image = nullptr;
  ScreenFlash* flash = nullptr;
};

TEST_F(ScreenFlashTest, FlashesOnThePlayersHitAndFadesOutInRealTime) {
  LoadFlash();
  EXPECT_FALSE(image->Enabled()) << "clear until a hit";
  EventManager::Broadcast(GameEventsHandler::Get().PlayerTakeDamageEvent);
  EXPECT_TRUE(image->Enabled());
  EXPECT_EQ(image->color, flash->color);
  Time::SetTimeScale(0.0f);  // paused right after: the flash still fades
  Step(6);                   // 0.1 of its 0.25 s
  // The fade is linear: 0.1 / 0.25 = 0.4 of it is over, so 0.6 of the starting alpha is left.
  EXPECT_NEAR(image->color.a, flash->color.a * 0.6f, 1e-3f);
  Step(10);
  EXPECT_FALSE(image->Enabled());
  EXPECT_EQ(image->color.a, 0.0f);
  Time::SetTimeScale(1.0f);
}

TEST_F(ScreenFlashTest, ANewHitStartsItOverAtFull) {
  LoadFlash();
  EventManager::Broadcast(GameEventsHandler::Get().PlayerTakeDamageEvent);
  // About 0.17 s, so the first flash is still at a third of its strength when the second hit
  // comes.
  Step(10);
  EventManager::Broadcast(GameEventsHandler::Get().PlayerTakeDamageEvent);
  EXPECT_EQ(flash->Strength(), 1.0f);
}

}  // namespace
}  // namespace lf::test
