/*
 * Loads a setup with a negative fade, a zero and a NaN cycle and a parameter shared by two states,
 * and expects usable values and one message naming the setup for each fault.
 */
#include "engine/anim/AnimatorSetup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LogCapture.h"

namespace lf {
namespace {

using test::LogCapture;

TEST(AnimatorSetup, LoadingRepairsValuesThatWouldBreakAnimatorsAndSaysSo) {
  AnimatorSetup setup;
  setup.name = "Enemy";
  setup.crossFadeSeconds = -1.0f;
  setup.states = {{"Run", "Run", PoseLegs::Run, PoseArms::Relaxed, 0.0f},
                  {"Aim", "Run", PoseLegs::Stand, PoseArms::Rifle, NAN}};
  LogCapture log;
  setup.OnLoaded();
  EXPECT_EQ(setup.crossFadeSeconds, 0.15f);
  EXPECT_GT(setup.states[0].cycleSeconds, 0.0f);
  // NaN compares false with everything, so this fails if the NaN is still there.
  EXPECT_GT(setup.states[1].cycleSeconds, 0.0f);
  ASSERT_EQ(log.Lines().size(), 4u) << "fade, two cycles, the shared parameter";
  for (const std::string& line : log.Messages()) EXPECT_NE(line.find("Enemy"), std::string::npos) << line;
}

}  // namespace
}  // namespace lf
