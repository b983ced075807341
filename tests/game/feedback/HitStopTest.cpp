/*
 * Checks that a boss's death holds the picture while game time runs on. HitStop turns the event
 * into a request to FrameHold, which keeps one pending duration for the whole process until Take
 * returns and clears it.
 */
#include "game/feedback/HitStop.h"

#include <gtest/gtest.h>

#include "FeedbackFixture.h"
#include "engine/render/FrameHold.h"
#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"

namespace lf::test {
namespace {

class HitStopTest : public FeedbackFixture {
 protected:
  void SetUp() override {
    FeedbackFixture::SetUp();
    // Drops a request left by an earlier test, which would otherwise mix with this one's.
    FrameHold::Take();
  }
};

TEST_F(HitStopTest, ABossesDeathHoldsThePictureAndNotTheClock) {
  Load([](Scene& s) { s.CreateObject("Feedback Stop")->AddComponent<HitStop>()->bossDeathSeconds = 0.12f; });
  Step();
  const double before = Time::TimeSinceStart();
  EventManager::Broadcast(GameEventsHandler::Get().BossDeathEvent);
  EXPECT_EQ(FrameHold::Pending(), 0.12f);
  Step();
  EXPECT_NEAR(Time::TimeSinceStart() - before, kDt, 1e-6) << "the next frame has its usual step";
  EXPECT_EQ(FrameHold::Take(), 0.12f);
  EXPECT_EQ(FrameHold::Take(), 0.0f) << "taken once";
}

TEST(FrameHold, KeepsTheLongestRequestUpToItsCap) {
  FrameHold::Take();
  FrameHold::Request(0.05f);
  FrameHold::Request(0.1f);
  FrameHold::Request(0.02f);
  EXPECT_EQ(FrameHold::Take(), 0.1f);
  FrameHold::Request(5.0f);
  EXPECT_EQ(FrameHold::Take(), FrameHold::kMaxSeconds);
  // Nothing is pending here, so the 0 shows that a negative request is not kept.
  FrameHold::Request(-1.0f);
  EXPECT_EQ(FrameHold::Take(), 0.0f);
}

}  // namespace
}  // namespace lf::test
