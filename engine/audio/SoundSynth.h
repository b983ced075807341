#pragma once
// SoundSynth: renders a SoundRecipe to mono samples in -1..1. Pure: the same recipe, shift and
// rate always give the same samples (its noise has a fixed seed of its own and never touches
// the game's random generator), so rendering can happen at any time without changing a run.
#include <vector>

#include "engine/audio/SoundRecipe.h"

namespace lf {

class SoundSynth {
 public:
  static constexpr int kSampleRate = 44100;

  SoundSynth() = delete;

  // `semitones` shifts the whole recipe's pitch (a repeat's variation, a note of a tune). The
  // result lasts the recipe's Seconds() (at least one sample) and peaks at its volume.
  static std::vector<float> Render(const SoundRecipe& recipe, float semitones = 0.0f, int sampleRate = kSampleRate);

  // Scales `samples` so that the loudest is `peak` loud; silence stays silent.
  static void ScaleToPeak(std::vector<float>& samples, float peak);
  // Frequency ratio of a shift.
  static float PitchRatio(float semitones);
};

}  // namespace lf
