#pragma once
// MusicSequencer: reads the step rows of a MusicTrack and renders one seamless loop of it, mono
// in -1..1: each step's note is its voice's instrument rendered at that pitch and mixed in at
// the step's time; a note ringing past the loop's end wraps to its start, so the loop plays on
// without a seam. Pure, like SoundSynth.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/MusicTrack.h"
#include "engine/audio/SoundSynth.h"

namespace lf {

class MusicSequencer {
 public:
  // One step: silence, the instrument at its own pitch, or a note of `frequency` Hz.
  struct Step {
    enum class Kind { Rest, Own, Note } kind = Kind::Rest;
    float frequency = 0.0f;
  };

  MusicSequencer() = delete;

  // Steps of a row; nullopt with `error` ("expected ..., found ...") at the first bad one.
  static std::optional<std::vector<Step>> Parse(std::string_view notes, std::string& error);
  // Hz of a note name with its octave, A4 = 440; nullopt when it is not one.
  static std::optional<float> NoteFrequency(std::string_view name);
  // Steps in the loop: the longest voice's row (0 for a track with no valid voice).
  static size_t LoopSteps(const MusicTrack& track);
  static std::vector<float> Render(const MusicTrack& track, int sampleRate = SoundSynth::kSampleRate);
};

}  // namespace lf
