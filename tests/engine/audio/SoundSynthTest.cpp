/*
 * Renders short recipes and measures the samples, with no audio device involved. Pitch is judged
 * by counting sign changes, tone by the size of the steps between samples, and loudness by the
 * highest absolute sample. A recipe is scaled so that its peak equals its volume, which is why the
 * tests compare levels as fractions of that volume. Sample positions are written as fractions of
 * the rate: kRate / 200 is 5 ms.
 */
#include "engine/audio/SoundSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace lf::test {
namespace {

constexpr int kRate = SoundSynth::kSampleRate;

// The end is cut to the size of the buffer, so the default means "to the end". An empty range
// gives 0.
float Peak(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
  float peak = 0.0f;
  for (size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::abs(s[i]));
  return peak;
}

// Sign changes per second over [from, to): twice the frequency of a clean tone.
float CrossingsPerSecond(const std::vector<float>& s, size_t from, size_t to) {
  // Zero counts as positive, so a wave that touches zero and rises again adds nothing. Over a
  // tenth of a second each crossing is worth 10 per second, so a tolerance of 25 allows for two
  // miscounted.
  int crossings = 0;
  for (size_t i = from + 1; i < to; ++i) crossings += (s[i - 1] < 0.0f) != (s[i] < 0.0f);
  return static_cast<float>(crossings) * kRate / static_cast<float>(to - from);
}

// Start and end frequency are equal, so the tone does not glide until a test changes one of them.
// Fields not set here keep the recipe's defaults.
SoundRecipe Tone(Wave wave, float hz, float sustain, float decay) {
  SoundRecipe r;
  r.wave = wave;
  r.frequency = hz;
  r.frequencyEnd = hz;
  r.sustain = sustain;
  r.decay = decay;
  return r;
}

struct NamedRecipe {
  const char* name;
  SoundRecipe recipe;
};

// Between them the recipes use the five waves and the filters, sweep, pitch jump, vibrato, punch
// and slow attack, so that a rule tested on all of them holds for combinations too.
std::vector<NamedRecipe> Recipes() {
  SoundRecipe shot = Tone(Wave::Noise, 1800, 0.02f, 0.14f);
  shot.frequencyEnd = 300;
  shot.punch = 0.5f;
  shot.lowPass = 6000;
  shot.lowPassEnd = 800;
  shot.volume = 0.5f;
  SoundRecipe coin = Tone(Wave::Square, 988, 0.06f, 0.25f);
  coin.arpeggioTime = 0.06f;
  coin.arpeggioSemitones = 5;
  coin.volume = 0.35f;
  SoundRecipe pad = Tone(Wave::Sawtooth, 220, 1.2f, 0.8f);
  pad.attack = 0.3f;
  pad.lowPass = 1000;
  pad.resonance = 0.8f;
  SoundRecipe hit = Tone(Wave::Noise, 3000, 0.005f, 0.06f);
  hit.highPass = 400;
  hit.volume = 1.0f;
  SoundRecipe wobble = Tone(Wave::Triangle, 300, 0.1f, 0.3f);
  wobble.frequencyEnd = 600;
  wobble.vibratoDepth = 0.3f;
  wobble.vibratoRate = 12;
  return {{"filtered noise shot", shot}, {"coin with a pitch jump", coin}, {"slow resonant pad", pad},
          {"high-passed hit", hit}, {"gliding triangle with vibrato", wobble}, {"plain sine", Tone(Wave::Sine, 440, 0, 0.1f)}};
}

TEST(SoundSynth, RendersItsLengthToItsPeakAndEndsInSilence) {
  for (const NamedRecipe& c : Recipes()) {
    SCOPED_TRACE(c.name);
    std::vector<float> s = SoundSynth::Render(c.recipe);
    EXPECT_EQ(s.size(), static_cast<size_t>(std::lround(c.recipe.Seconds() * kRate)));
    EXPECT_NEAR(Peak(s), c.recipe.volume, 1e-5f);
    // The last 5 ms are below 2% of the peak: the sound fades out instead of clicking off.
    EXPECT_LT(Peak(s, s.size() - kRate / 200), 0.02f * c.recipe.volume);
  }
}

TEST(SoundSynth, RendersTheSameSamplesEveryTime) {
  for (const NamedRecipe& c : Recipes()) {
    SCOPED_TRACE(c.name);
    // Compared bit by bit. Two of the recipes are noise, so the random source has to start from
    // the same point for every render.
    EXPECT_EQ(SoundSynth::Render(c.recipe), SoundSynth::Render(c.recipe));
  }
}

TEST(SoundSynth, AttackRisesFromSilence) {
  SoundRecipe r = Tone(Wave::Square, 440, 0.1f, 0.1f);
  r.attack = 0.1f;
  std::vector<float> s = SoundSynth::Render(r);
  // The first 5 ms are a twentieth of the 0.1 s attack. The window after it starts just as the
  // attack ends, where the square wave should be at its full level.
  EXPECT_LT(Peak(s, 0, kRate / 200), 0.1f * r.volume);
  EXPECT_GT(Peak(s, kRate / 10, kRate / 10 + kRate / 100), 0.9f * r.volume);
}

TEST(SoundSynth, PitchFollowsShiftSweepAndJump) {
  const size_t tenth = kRate / 10;
  // An octave up doubles the rate.
  SoundRecipe sine = Tone(Wave::Sine, 440, 0.5f, 0.1f);
  std::vector<float> base = SoundSynth::Render(sine);
  std::vector<float> octave = SoundSynth::Render(sine, 12.0f);
  EXPECT_NEAR(CrossingsPerSecond(base, 0, tenth), 880.0f, 25.0f);
  EXPECT_NEAR(CrossingsPerSecond(octave, 0, tenth), 1760.0f, 25.0f);

  // A glide from 200 to 800 Hz passes 400 Hz half way (it glides in musical steps).
  SoundRecipe glide = Tone(Wave::Sine, 200, 1.0f, 0.01f);
  glide.frequencyEnd = 800;
  std::vector<float> g = SoundSynth::Render(glide);
  size_t middle = g.size() / 2;
  // Equal musical steps meet at the geometric mean, sqrt(200 * 800) = 400 Hz, which gives 800
  // crossings per second. A glide in equal steps of hertz would be at 500 Hz here and give 1000.
  EXPECT_NEAR(CrossingsPerSecond(g, middle - kRate / 50, middle + kRate / 50), 800.0f, 40.0f);

  // The jump: a fifth (7 semitones) up after 0.25 s.
  SoundRecipe jump = Tone(Wave::Sine, 400, 0.5f, 0.01f);
  jump.arpeggioTime = 0.25f;
  jump.arpeggioSemitones = 7;
  std::vector<float> j = SoundSynth::Render(jump);
  // Both windows stay away from the jump at 0.25 s: this one ends at 0.2 s and the next starts at
  // 0.3 s. Seven semitones are a ratio of about 1.5, so the rate goes from 800 to about 1200.
  EXPECT_NEAR(CrossingsPerSecond(j, 0, kRate / 5), 800.0f, 25.0f);
  EXPECT_NEAR(CrossingsPerSecond(j, kRate * 3 / 10, kRate / 2), 800.0f * SoundSynth::PitchRatio(7), 30.0f);

  // A second jump lands on top of the first: a fifth, then a fourth more, is the octave.
  SoundRecipe chime = jump;
  // The hold is made longer so that the window from 0.6 to 0.8 s lies after the second jump and
  // before the decay. 7 + 5 = 12 semitones double the 800 crossings to 1600.
  chime.sustain = 0.8f;
  chime.arpeggioTime2 = 0.5f;
  chime.arpeggioSemitones2 = 5;
  std::vector<float> c = SoundSynth::Render(chime);
  EXPECT_NEAR(CrossingsPerSecond(c, kRate * 3 / 10, kRate / 2), 800.0f * SoundSynth::PitchRatio(7), 30.0f);
  EXPECT_NEAR(CrossingsPerSecond(c, kRate * 6 / 10, kRate * 8 / 10), 1600.0f, 40.0f);
}

float Mean(const std::vector<float>& s, size_t from, size_t to) {
  double sum = 0.0;
  for (size_t i = from; i < to; ++i) sum += s[i];
  return static_cast<float>(sum / static_cast<double>(to - from));
}

TEST(SoundSynth, ANarrowPulseCarriesNoOffset) {
  SoundRecipe narrow = Tone(Wave::Square, 110, 0.5f, 0.01f);
  narrow.duty = 0.25f;
  std::vector<float> s = SoundSynth::Render(narrow);
  // A pulse that is high for a quarter of the time and swings between 1 and -1 would average 0.25
  // - 0.75 = -0.5. The window of 0.4 s holds 44 whole periods at 110 Hz, so no partial period
  // shifts the mean.
  EXPECT_NEAR(Mean(s, 0, kRate * 4 / 10), 0.0f, 0.01f * narrow.volume);
}

TEST(SoundSynth, AThumpAddsALowBodyAtTheStart) {
  SoundRecipe hiss = Tone(Wave::Noise, 3000, 0.01f, 0.1f);
  SoundRecipe shot = hiss;
  shot.thump = 1.5f;
  shot.thumpFrequency = 120;
  shot.thumpDecay = 0.08f;
  // The body is what a strong low-pass keeps; the hiss alone has little there.
  auto lowEnergy = [](SoundRecipe r) {
    std::vector<float> s = SoundSynth::Render(r);
    double sum = 0.0, low = 0.0;
    for (float v : s) {
      // A running average that moves 2% toward each new sample: slow waves get through, fast hiss
      // cancels out.
      low += 0.02 * (v - low);  // about 140 Hz
      sum += low * low;
    }
    return sum;
  };
  // Both sounds are scaled to the same peak, so the ratio shows a different balance of low and
  // high, not a louder render.
  EXPECT_GT(lowEnergy(shot), 4.0 * lowEnergy(hiss));
  std::vector<float> s = SoundSynth::Render(shot);
  EXPECT_NEAR(Peak(s), shot.volume, 1e-5f) << "the whole still peaks at the recipe's volume";
}

// Energy of the sample-to-sample steps: what a low-pass takes away.
float Roughness(const std::vector<float>& s) {
  double sum = 0.0;
  for (size_t i = 1; i < s.size(); ++i) sum += std::abs(s[i] - s[i - 1]);
  // Divided by the length, so sounds of different duration can be compared.
  return static_cast<float>(sum / s.size());
}

TEST(SoundSynth, LowPassSmoothsAndLowNoiseRumbles) {
  SoundRecipe noise = Tone(Wave::Noise, 4000, 0.2f, 0.1f);
  SoundRecipe muffled = noise;
  muffled.lowPass = 500;
  EXPECT_LT(Roughness(SoundSynth::Render(muffled)), 0.3f * Roughness(SoundSynth::Render(noise)));
  SoundRecipe rumble = noise;
  // For noise the frequency sets how quickly the random values change, so 100 instead of 4000
  // gives a smoother signal without any filter.
  rumble.frequency = rumble.frequencyEnd = 100;
  EXPECT_LT(Roughness(SoundSynth::Render(rumble)), 0.3f * Roughness(SoundSynth::Render(noise)));
}

TEST(SoundSynth, SquareDutyShapesThePeriod) {
  SoundRecipe narrow = Tone(Wave::Square, 100, 0.5f, 0.01f);
  narrow.duty = 0.25f;
  std::vector<float> s = SoundSynth::Render(narrow);
  int high = 0;
  const size_t span = kRate / 5;  // twenty whole periods within the hold
  for (size_t i = 0; i < span; ++i) high += s[i] > 0.0f;
  // A duty of 0.25 keeps the wave above zero for a quarter of each period. Whole periods are
  // counted, so the share does not depend on where the span ends.
  EXPECT_NEAR(static_cast<float>(high) / span, 0.25f, 0.02f);
}

TEST(SoundSynth, AnEmptyEnvelopeIsOneSilentSample) {
  SoundRecipe r = Tone(Wave::Square, 440, 0.0f, 0.0f);
  // With no sustain and no decay there is no peak to scale by, and the result must still be 0 and
  // not NaN. One sample is returned, so the caller does not get an empty buffer.
  std::vector<float> s = SoundSynth::Render(r);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0], 0.0f);
}

}  // namespace
}  // namespace lf::test
