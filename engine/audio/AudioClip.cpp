/*
 * Renders a recipe once per pitch shift, converts each result to 16-bit stereo and wraps it in a
 * mixer chunk that points at those samples. The three vectors run in parallel, one entry per
 * variant, and must not change after construction because the mixer holds pointers into them.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/audio/SoundSynth.h"

namespace lf {

AudioClip::AudioClip(const SoundRecipe& recipe) {
  if (recipe.pitchJitter > 0.0f) {
    for (size_t i = 0; i < kVariants; ++i)
      shifts_.push_back(recipe.pitchJitter * (2.0f * static_cast<float>(i) / (kVariants - 1) - 1.0f));
  } else {
    shifts_.push_back(0.0f);
  }
  // A jitter of 2 gives shifts of -2, -1, 0, 1 and 2 semitones.
  for (float shift : shifts_) samples_.push_back(ToStereo16(SoundSynth::Render(recipe, shift, Audio::kSampleRate)));
  for (std::vector<int16_t>& s : samples_) {
    Mix_Chunk chunk{};
    chunk.allocated = 0;  // the samples are ours
    chunk.abuf = reinterpret_cast<Uint8*>(s.data());
    chunk.alen = static_cast<Uint32>(s.size() * sizeof(int16_t));
    chunk.volume = MIX_MAX_VOLUME;
    chunks_.push_back(chunk);
  }
}

// Runs before the members are destroyed, so channels stop while their samples still exist.
AudioClip::~AudioClip() { Audio::Forget(*this); }

std::vector<int16_t> AudioClip::ToStereo16(const std::vector<float>& mono) {
  std::vector<int16_t> out(mono.size() * 2);
  for (size_t i = 0; i < mono.size(); ++i) {
    // Clamping first keeps the result within int16_t: 1.0 gives 32767, -1.0 gives -32767.
    auto s = static_cast<int16_t>(std::lround(std::clamp(mono[i], -1.0f, 1.0f) * 32767.0f));
    out[2 * i] = s;
    out[2 * i + 1] = s;
  }
  return out;
}

}  // namespace lf
