/*
 * Checks how note text becomes a looped buffer of samples. NoteFrequency turns one name into a
 * pitch, Parse splits a voice into steps, and Render mixes the voices of a track into one loop as
 * long as its longest voice. The render tests share a fixture with a short sine blip and a fixed
 * tempo, so step positions can be worked out as sample indices.
 */
#include "engine/audio/MusicSequencer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace lf::test {
namespace {

constexpr int kRate = SoundSynth::kSampleRate;

TEST(MusicSequencer, NamesNotesByLetterSharpOrFlatAndOctave) {
  struct Case {
    const char* name;
    float hz;
  };
  // Pitches are equal tempered from A4 = 440 Hz: C4 is nine semitones lower, 440 * 2^(-9/12) =
  // 261.626. A#3 and Bb3 are the same pitch, and octave numbers change at C, not at A.
  const Case cases[] = {{"A4", 440.0f}, {"A3", 220.0f}, {"C4", 261.626f}, {"A#3", 233.082f},
                        {"Bb3", 233.082f}, {"E2", 82.407f}, {"C0", 16.352f}, {"B8", 7902.13f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<float> hz = MusicSequencer::NoteFrequency(c.name);
    ASSERT_TRUE(hz);
    EXPECT_NEAR(*hz, c.hz, c.hz * 1e-4f);
  }
  // Refused are a missing letter or octave, H, octave 9, lower case, a double sharp and the octave
  // written first.
  for (const char* bad : {"", "A", "H4", "C9", "c4", "C#", "C##4", "Cb", "4C"})
    EXPECT_FALSE(MusicSequencer::NoteFrequency(bad)) << bad;
}

TEST(MusicSequencer, ParsesStepsAndNamesTheFirstBadOne) {
  std::string error;
  // Spaces, bars and line breaks only separate, so this text has five steps. An x plays the
  // instrument at its own pitch and carries the kind Own.
  auto steps = MusicSequencer::Parse("C4 . | x   Eb2\n.", error);
  ASSERT_TRUE(steps) << error;
  ASSERT_EQ(steps->size(), 5u);
  using Kind = MusicSequencer::Step::Kind;
  EXPECT_EQ((*steps)[0].kind, Kind::Note);
  EXPECT_EQ((*steps)[1].kind, Kind::Rest);
  EXPECT_EQ((*steps)[2].kind, Kind::Own);
  EXPECT_EQ((*steps)[3].kind, Kind::Note);
  EXPECT_NEAR((*steps)[3].frequency, 77.78f, 0.01f);
  EXPECT_EQ((*steps)[4].kind, Kind::Rest);

  struct Case {
    const char* notes;
    const char* error;
  };
  // The position in a message counts steps from 1, not characters. Text made only of bars and
  // spaces has no steps and fails like empty text.
  const Case cases[] = {
      {"C4 . H4 .", "found \"H4\" at step 3"},
      {"C4 - .", "found \"-\" at step 2"},
      {"", "expected at least one step, found none"},
      {" | | ", "expected at least one step, found none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notes);
    EXPECT_FALSE(MusicSequencer::Parse(c.notes, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

class MusicSequencerRender : public ::testing::Test {
 protected:
  void SetUp() override {
    blip.wave = Wave::Sine;
    blip.frequency = blip.frequencyEnd = 440.0f;
    // The blip lasts 0.04 s in all, well under a step of 0.125 s, so a gap of silence follows each
    // one.
    blip.sustain = 0.02f;
    blip.decay = 0.02f;
    blip.volume = 1.0f;
    track.tempo = 120.0f;
    track.stepsPerBeat = 4;  // 0.125 s a step
    track.volume = 0.5f;
  }
  void AddVoice(const std::string& notes, float volume = 1.0f) {
    MusicVoice voice;
    voice.instrument = AssetRef<SoundRecipe>(&blip, "Blip");
    voice.notes = notes;
    voice.volume = volume;
    track.voices.push_back(voice);
  }
  // A step is 60 / 120 / 4 = 1/8 s, so this holds only for the tempo set in SetUp. Multiplying
  // before dividing keeps rounding from adding up over the steps.
  static size_t StepStart(size_t k) { return k * kRate / 8; }
  static float Peak(const std::vector<float>& s, size_t from, size_t to) {
    float peak = 0.0f;
    for (size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(s[i]));
    return peak;
  }

  SoundRecipe blip;
  MusicTrack track;
};

TEST_F(MusicSequencerRender, PlacesEachNoteAtItsStepInALoopOfTheLongestVoice) {
  AddVoice(". . x .");
  AddVoice(". . . . . . . . . . . . . . . x");
  std::vector<float> loop = MusicSequencer::Render(track);
  ASSERT_EQ(loop.size(), StepStart(16));
  EXPECT_NEAR(Peak(loop, 0, loop.size()), track.volume, 1e-5f);
  // The short voice repeats: steps 2, 6, 10 and 14 sound, and the long one's 15; the rest is silent.
  for (size_t k = 0; k < 16; ++k) {
    // The first voice has 4 steps and starts again every 4, which puts its note at k % 4 == 2. The
    // window of kRate / 25 samples is the 0.04 s of one blip.
    bool sounds = k % 4 == 2 || k == 15;
    EXPECT_EQ(Peak(loop, StepStart(k), StepStart(k) + kRate / 25) > 0.05f, sounds) << "step " << k;
  }
  EXPECT_EQ(Peak(loop, 0, StepStart(2)), 0.0f);
}

TEST_F(MusicSequencerRender, PlaysNotesRelativeToTheInstrumentsPitch) {
  blip.sustain = 0.1f;
  AddVoice("A5 . . . . . . .");
  std::vector<float> loop = MusicSequencer::Render(track);
  int crossings = 0;
  const size_t span = kRate / 20;
  // The span is 0.05 s and lies within the 0.1 s hold. A tone of 880 Hz changes sign 1760 times a
  // second, so about 88 changes are counted and multiplied by 20.
  for (size_t i = 1; i < span; ++i) crossings += (loop[i - 1] < 0.0f) != (loop[i] < 0.0f);
  EXPECT_NEAR(crossings * 20.0f, 1760.0f, 40.0f);  // 880 Hz: the A an octave above the recipe's
}

TEST_F(MusicSequencerRender, WrapsANoteRingingPastTheEndToTheStart) {
  blip.sustain = 0.1f;
  blip.decay = 0.2f;  // 0.3 s from the last step's 0.125 s: 0.175 s wrap round
  AddVoice(". x");
  std::vector<float> loop = MusicSequencer::Render(track);
  ASSERT_EQ(loop.size(), StepStart(2));
  // The only note starts half way through the 0.25 s loop, so sound in the first 0.05 s can only
  // be its wrapped tail.
  EXPECT_GT(Peak(loop, 0, kRate / 20), 0.05f);
}

TEST_F(MusicSequencerRender, SkipsVoicesWithoutAnInstrumentOrSteps) {
  AddVoice("x . . .");
  track.voices.push_back(MusicVoice{{}, "x x x x x x x x", 1.0f});
  AddVoice("not notes");
  std::vector<float> loop = MusicSequencer::Render(track);
  EXPECT_EQ(loop.size(), StepStart(8));  // the empty voice still sets the length
  // Steps 1 to 3 would sound if the voice without an instrument were played. The check stops at
  // step 4, where the first voice repeats its note.
  EXPECT_EQ(Peak(loop, StepStart(1), StepStart(4)), 0.0f);
}

}  // namespace
}  // namespace lf::test
