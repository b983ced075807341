#pragma once
// SoundRecipe: a short sound effect described the way retro sound generators do it, from which
// SoundSynth renders the samples at start: one oscillator (or noise) with a pitch sweep,
// vibrato and one pitch jump, an attack-sustain-decay envelope with a punch, a resonant
// low-pass with its own sweep and a high-pass. Nothing is played from files.
//
// Lifecycle: content sets the fields; OnLoaded leaves them as they are (AudioTypes' rules
// check them). Audio keeps the rendered copies with the recipe (clip), made on first need.
#include "engine/audio/ClipSlot.h"
#include "engine/scene/Asset.h"

namespace lf {

enum class Wave { Square, Sawtooth, Sine, Triangle, Noise };

template <>
struct EnumNames<Wave> {
  static constexpr const char* names[] = {"Square", "Sawtooth", "Sine", "Triangle", "Noise"};
};

class AudioClip;

class SoundRecipe final : public Asset {
 public:
  // Out of line: the clip's type is complete only there.
  SoundRecipe();
  ~SoundRecipe() override;
  SoundRecipe(const SoundRecipe&);
  SoundRecipe& operator=(const SoundRecipe&);

  Wave wave = Wave::Square;
  // Hz at the start and at the end of the sound; the pitch glides between them evenly in
  // musical steps (so a drop of an octave takes the same time at any pitch).
  float frequency = 440.0f;
  float frequencyEnd = 440.0f;
  // Pitch wobble: depth in semitones either way, rate in Hz.
  float vibratoDepth = 0.0f;
  float vibratoRate = 6.0f;
  // After arpeggioTime seconds (0: never) the pitch jumps by arpeggioSemitones (the coin's
  // second note).
  float arpeggioTime = 0.0f;
  float arpeggioSemitones = 0.0f;
  // A second jump, on top of the first, for a three-note chime or fanfare (0: never).
  float arpeggioTime2 = 0.0f;
  float arpeggioSemitones2 = 0.0f;
  // Square wave: the part of each period spent high (0.5 is the hollow classic square), and
  // its change per second.
  float duty = 0.5f;
  float dutySweep = 0.0f;

  // Envelope, in seconds: rise to full, hold, fall to silence. The sound lasts their sum.
  float attack = 0.0f;
  float sustain = 0.1f;
  float decay = 0.2f;
  // Extra level at the start of the hold, falling to none across it (0..1).
  float punch = 0.0f;

  // Low-pass cutoff in Hz at the start and the end (0: no low-pass), and its resonance (0..1).
  float lowPass = 0.0f;
  float lowPassEnd = 0.0f;
  float resonance = 0.0f;
  // High-pass cutoff in Hz (0: none); it also keeps the sound free of a constant offset.
  float highPass = 0.0f;

  // A body under the sound: a sine that starts at thumpFrequency Hz and falls two octaves as it
  // dies away over thumpDecay seconds, at thump times the level of the rest (0: none). It is
  // what makes a shot or a blast hit rather than hiss.
  float thump = 0.0f;
  float thumpFrequency = 120.0f;
  float thumpDecay = 0.08f;

  // The loudest sample, 0..1: every sound is rendered to exactly this peak.
  float volume = 0.5f;
  // Repeats of a sound play at up to this many semitones above or below its pitch, so a run
  // of shots does not sound like one sample on a loop (0: always the same).
  float pitchJitter = 0.0f;
  // Copies of this sound that may play at once; another one stops the oldest.
  int maxCopies = 4;

  void VisitFields(FieldVisitor& v) override;

  float Seconds() const { return attack + sustain + decay; }

  // The rendered copies, owned with the recipe so they go when the content goes; a copy of
  // the recipe starts without them.
  AudioClip* Clip() const { return clip_.Get(); }
  void SetClip(std::unique_ptr<AudioClip> clip);

 private:
  ClipSlot<AudioClip> clip_;
};

template <>
struct AssetKind<SoundRecipe> {
  static constexpr const char* name = "sound";
};

}  // namespace lf
