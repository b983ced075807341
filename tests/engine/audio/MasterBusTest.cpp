#include "engine/audio/MasterBus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace lf::test {
namespace {

constexpr int kRate = 44100;

// Interleaved stereo of `seconds` of a sine at `level` of full scale plus `offset`, both sides
// the same, as the mixer hands it over (at the master's headroom).
std::vector<float> Sine(float hz, float level, float seconds, float offset = 0.0f) {
  std::vector<float> out(2 * static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < out.size() / 2; ++i) {
    float s = offset + level * std::sin(2.0f * std::numbers::pi_v<float> * hz * static_cast<float>(i) / kRate);
    out[2 * i] = out[2 * i + 1] = s * MasterBus::kHeadroom;
  }
  return out;
}

float Peak(const std::vector<float>& s, size_t from = 0) {
  float peak = 0.0f;
  for (size_t i = from; i < s.size(); ++i) peak = std::max(peak, std::abs(s[i]));
  return peak;
}

float Mean(const std::vector<float>& s, size_t from) {
  double sum = 0.0;
  for (size_t i = from; i < s.size(); ++i) sum += s[i];
  return static_cast<float>(sum / static_cast<double>(s.size() - from));
}

std::vector<float> Processed(std::vector<float> s) {
  MasterBus bus(kRate);
  bus.Process(s.data(), s.size() / 2);
  return s;
}

TEST(MasterBus, QuietSoundPassesAtItsLevelOnlyDelayed) {
  std::vector<float> in = Sine(440.0f, 0.5f, 0.2f);
  MasterBus bus(kRate);
  std::vector<float> out = in;
  bus.Process(out.data(), out.size() / 2);
  const size_t delay = 2 * bus.Latency();
  float worst = 0.0f;
  for (size_t i = kRate / 10; i < out.size(); ++i)
    worst = std::max(worst, std::abs(out[i] - in[i - delay] / MasterBus::kHeadroom));
  // What is left is the offset filter's small phase turn at 440 Hz.
  EXPECT_LT(worst, 0.02f) << "a tone under the ceiling keeps its level and shape";
  EXPECT_FLOAT_EQ(bus.Gain(), 1.0f);
}

TEST(MasterBus, HoldsLoudPeaksUnderTheCeilingAndRecovers) {
  struct Case {
    const char* name;
    float level;
  };
  const Case cases[] = {{"just over", 1.0f}, {"twice full scale", 2.0f}, {"a square-like slam", 1.9f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<float> loud = Sine(90.0f, c.level, 0.3f);
    std::vector<float> quiet = Sine(90.0f, 0.3f, 1.0f);
    loud.insert(loud.end(), quiet.begin(), quiet.end());
    MasterBus bus(kRate);
    bus.Process(loud.data(), loud.size() / 2);
    EXPECT_LE(Peak(loud), MasterBus::kCeiling);
    // The tail, long after the loud part, is back at its own level.
    EXPECT_NEAR(Peak(loud, loud.size() - kRate / 5), 0.3f, 0.02f);
  }
}

TEST(MasterBus, LimitsBySmoothGainRatherThanByClipping) {
  const float level = 1.6f;
  std::vector<float> in = Sine(200.0f, level, 0.5f);
  MasterBus bus(kRate);
  std::vector<float> out = in;
  bus.Process(out.data(), out.size() / 2);
  // Once settled, the output is the input turned down, its crests still round; a clipper at
  // the ceiling would be off by 0.7 at every crest.
  const float turnedDown = MasterBus::kCeiling / level;
  const size_t delay = 2 * bus.Latency();
  float worst = 0.0f;
  for (size_t i = kRate / 5; i < out.size(); ++i)
    worst = std::max(worst, std::abs(out[i] - turnedDown * in[i - delay] / MasterBus::kHeadroom));
  EXPECT_LT(worst, 0.06f);
}

TEST(MasterBus, TakesOutAConstantOffset) {
  std::vector<float> out = Processed(Sine(110.0f, 0.3f, 1.5f, -0.1f));
  EXPECT_NEAR(Mean(out, out.size() / 2), 0.0f, 0.001f);
}

TEST(MasterBus, SixteenBitBuffersGoThroughTheSameStages) {
  std::vector<float> source = Sine(200.0f, 1.8f, 0.3f, 0.05f);
  std::vector<int16_t> pcm(source.size());
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>(std::lround(source[i] * 32767.0f));
  MasterBus bus(kRate);
  bus.Process(pcm.data(), pcm.size() / 2);
  int peak = 0;
  for (int16_t s : pcm) peak = std::max(peak, std::abs(static_cast<int>(s)));
  EXPECT_LE(peak, static_cast<int>(std::lround(MasterBus::kCeiling * 32767.0f)));
  EXPECT_GT(peak, 32767 / 2);
}

}  // namespace
}  // namespace lf::test
