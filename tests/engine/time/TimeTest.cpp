/*
 * Runs Engine::Frame with fixed steps and reads the outcome back through the static functions of
 * Time. That state is shared by the whole process, so the fixture resets it before and after each
 * test.
 */
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include "engine/scene/Engine.h"

namespace lf {
namespace {

class TimeTest : public ::testing::Test {
 protected:
  void SetUp() override { Time::Reset(); }
  void TearDown() override { Time::Reset(); }
};

TEST_F(TimeTest, FrameTimeIsTheFixedStepScaledByTheTimeScale) {
  struct Case {
    float scale, step, expected;
  };
  const Case cases[] = {{1.0f, 1.0f / 60, 1.0f / 60}, {0.0f, 1.0f / 60, 0.0f}, {0.5f, 0.1f, 0.05f}, {2.0f, 0.1f, 0.2f}};
  Engine engine;
  for (const Case& c : cases) {
    Time::SetTimeScale(c.scale);
    engine.Frame(c.step);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), c.expected) << "scale " << c.scale;
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), c.step);
  }
  EXPECT_EQ(Time::FrameCount(), 4u);
  // Adds up scaled time: the frame at scale 0 contributes nothing here, though it still counts as
  // one of the 4 frames.
  EXPECT_NEAR(Time::TimeSinceStart(), 1.0 / 60 + 0.05 + 0.2, 1e-6);
}

TEST_F(TimeTest, TheTimeScaleSurvivesASceneReload) {
  Engine engine;
  engine.scene().Load([](Scene& s) { s.CreateObject("A"); });
  Time::SetTimeScale(0.0f);
  engine.scene().RequestReload();
  engine.Frame(0.1f);
  EXPECT_EQ(Time::TimeScale(), 0.0f);
}

}  // namespace
}  // namespace lf
