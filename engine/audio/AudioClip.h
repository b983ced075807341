#pragma once
// AudioClip: a sound recipe rendered for the mixer: one copy at its pitch, or, for a recipe
// with pitch jitter, kVariants copies spread evenly from jitter below to jitter above it, so
// Audio can vary repeats without resampling while they play. Samples are 16-bit stereo at the
// device's rate (Audio opens the device in exactly that format).
//
// Lifecycle: made by Audio on a recipe's first need and owned by the recipe; its destructor
// stops every channel still playing it, so the mixer never reads freed samples.
#include <SDL_mixer.h>

#include <cstdint>
#include <vector>

#include "engine/audio/SoundRecipe.h"

namespace lf {

class AudioClip {
 public:
  static constexpr size_t kVariants = 5;

  explicit AudioClip(const SoundRecipe& recipe);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  size_t VariantCount() const { return chunks_.size(); }
  Mix_Chunk* Variant(size_t i) { return &chunks_[i]; }
  // The shift of variant i in semitones.
  float VariantShift(size_t i) const { return shifts_[i]; }
  const std::vector<int16_t>& Samples(size_t i) const { return samples_[i]; }

  // Mono -1..1 to interleaved 16-bit stereo, clipped.
  static std::vector<int16_t> ToStereo16(const std::vector<float>& mono);

 private:
  std::vector<float> shifts_;
  std::vector<std::vector<int16_t>> samples_;
  std::vector<Mix_Chunk> chunks_;
};

}  // namespace lf
