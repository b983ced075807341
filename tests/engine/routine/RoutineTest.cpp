/*
 * Checks how coroutines started by a component run, wait, stop and end, using an engine stepped by
 * hand. StartRoutine runs the body up to its first wait, and later frames resume it from there.
 * The fixture leaves a started component and a clock that has already advanced one frame, which
 * the expected times include.
 */
#include "engine/routine/Routine.h"

#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/time/Time.h"
#include "support/AllocationCounter.h"

namespace lf {
namespace {

// A quarter is exact in binary, so sums of frames meet the half-second wait without rounding.
constexpr float kDt = 0.25f;

class Ticker : public Component {
  LF_COMPONENT(Ticker)
 public:
  int steps = 0;
  bool finished = false;
  float waited = -1.0f;

  // Counts before it waits, so the final step and the end fall on different frames: with a limit
  // of 3, steps reaches 3 on the second frame after starting and finished is set on the third. The
  // count is shared by all routines of this component.
  Routine CountFrames(int limit) {
    while (steps < limit) {
      ++steps;
      co_await NextFrame();
    }
    finished = true;
  }
  Routine WaitThenMark(float seconds) {
    co_await WaitForSeconds(seconds);
    waited = static_cast<float>(Time::TimeSinceStart());
  }
  Routine Empty() { co_return; }
};

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    engine.scene().Load([this](Scene& s) { ticker = s.CreateObject("T")->AddComponent<Ticker>(); });
    engine.Frame(kDt);
  }
  Engine engine;
  Ticker* ticker = nullptr;
};

TEST_F(RoutineTest, RunsAtOnceToItsFirstWaitThenOncePerFrame) {
  RoutineHandle h = ticker->StartRoutine(ticker->CountFrames(3));
  EXPECT_EQ(ticker->steps, 1);
  EXPECT_TRUE(engine.scene().Routines().IsRunning(h));
  engine.Frame(kDt);
  EXPECT_EQ(ticker->steps, 2);
  engine.Frame(kDt);
  engine.Frame(kDt);
  EXPECT_EQ(ticker->steps, 3);
  EXPECT_TRUE(ticker->finished);
  EXPECT_FALSE(engine.scene().Routines().IsRunning(h));
}

TEST_F(RoutineTest, RoutineThatNeverWaitsGivesNoHandle) {
  // The body ends inside StartRoutine, so nothing is left to stop or resume and the handle tests
  // false.
  EXPECT_FALSE(ticker->StartRoutine(ticker->Empty()));
  EXPECT_EQ(engine.scene().Routines().Count(), 0u);
}

TEST_F(RoutineTest, StopEndsItAndAStaleHandleIsHarmless) {
  RoutineHandle h = ticker->StartRoutine(ticker->CountFrames(10));
  ticker->StopRoutine(h);
  engine.Frame(kDt);
  EXPECT_EQ(ticker->steps, 1);
  ticker->StopRoutine(h);
  RoutineHandle other = ticker->StartRoutine(ticker->CountFrames(10));  // may reuse the slot
  // A handle that knew only its slot would stop the new routine here.
  ticker->StopRoutine(h);
  EXPECT_TRUE(engine.scene().Routines().IsRunning(other));
}

TEST_F(RoutineTest, EndsWithItsComponent) {
  ticker->StartRoutine(ticker->CountFrames(10));
  engine.scene().Destroy(&ticker->gameObject());
  // Destroy takes effect at the end of the frame.
  engine.Frame(kDt);
  EXPECT_EQ(engine.scene().Routines().Count(), 0u);
}

TEST_F(RoutineTest, WaitForSecondsUsesScaledTimeAndFreezesAtScaleZero) {
  ticker->StartRoutine(ticker->WaitThenMark(0.5f));
  Time::SetTimeScale(0.0f);
  for (int i = 0; i < 10; ++i) engine.Frame(kDt);
  EXPECT_LT(ticker->waited, 0.0f);
  Time::SetTimeScale(1.0f);
  // The wait began at 0.25 s and is due at 0.75 s. The ten frozen frames add nothing, this frame
  // reaches 0.5 s and the next one 0.75 s.
  engine.Frame(kDt);
  EXPECT_LT(ticker->waited, 0.0f);
  engine.Frame(kDt);
  EXPECT_FLOAT_EQ(ticker->waited, 3 * kDt) << "resumes on the frame by which 0.5 s have passed";
}

TEST_F(RoutineTest, StartingRoutinesInSteadyStateAllocatesNothing) {
  auto cycle = [&] {
    // Limits are relative to the shared count. From 0 they are 2 to 9 and the count stands at 8
    // after the starts, so seven routines end on the first frame and the last on the second. Each
    // cycle thus begins with no routine running.
    for (int i = 0; i < 8; ++i) ticker->StartRoutine(ticker->CountFrames(ticker->steps + 2));
    engine.Frame(kDt);
    engine.Frame(kDt);
    engine.Frame(kDt);
  };
  cycle();  // warms the frame pool and the scheduler's slots
  EXPECT_EQ(test::AllocationsDuring(cycle), 0u);
}

}  // namespace
}  // namespace lf
