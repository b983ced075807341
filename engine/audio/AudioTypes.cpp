/*
 * Makes the audio component and both audio asset types known to the engine and attaches a content
 * rule to each asset type. A rule only reads the asset and goes on after a problem, so one pass
 * can report several fields. For a track, the loop length is worked out first and each voice's row
 * is then measured against it.
 */
#include "engine/audio/AudioTypes.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/MusicSequencer.h"
#include "engine/audio/MusicTrack.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/content/ContentRules.h"
#include "engine/scene/ComponentRegistry.h"

namespace lf {
namespace {

// Longest effect or instrument note: longer ones are music, and belong in a track.
constexpr float kMaxSoundSeconds = 10.0f;
// Stays under 22050 Hz, half of Audio::kSampleRate, which is where the synth clamps the pitch at
// that rate.
constexpr float kMaxFrequency = 20000.0f;
// A fall shorter than this ends a sound in a click.
constexpr float kMinDecay = 0.005f;

// std::to_string gives six decimals, so 0.005 arrives as "0.005000" and leaves as "0.005". For 10
// the search stops at the point, which keeps the whole part's zero, and the bare point is then
// dropped.
std::string Number(float v) {
  std::string s = std::to_string(v);
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

// Both bounds are allowed. The test asks whether the value is inside, not outside, so a NaN, which
// fails both comparisons, is reported too.
void InRange(RuleReport& r, const char* field, float value, float low, float high) {
  if (value >= low && value <= high) return;
  r.Problem(field, "expected a value from " + Number(low) + " to " + Number(high) + ", found " + Number(value));
}

void CheckSound(const SoundRecipe& s, RuleReport& r) {
  InRange(r, "frequency", s.frequency, 1.0f, kMaxFrequency);
  InRange(r, "frequencyEnd", s.frequencyEnd, 1.0f, kMaxFrequency);
  InRange(r, "vibratoDepth", s.vibratoDepth, 0.0f, 12.0f);
  InRange(r, "vibratoRate", s.vibratoRate, 0.0f, 100.0f);
  InRange(r, "arpeggioTime", s.arpeggioTime, 0.0f, kMaxSoundSeconds);
  InRange(r, "arpeggioSemitones", s.arpeggioSemitones, -24.0f, 24.0f);
  InRange(r, "arpeggioTime2", s.arpeggioTime2, 0.0f, kMaxSoundSeconds);
  InRange(r, "arpeggioSemitones2", s.arpeggioSemitones2, -24.0f, 24.0f);
  InRange(r, "duty", s.duty, 0.0f, 1.0f);
  InRange(r, "attack", s.attack, 0.0f, kMaxSoundSeconds);
  InRange(r, "sustain", s.sustain, 0.0f, kMaxSoundSeconds);
  InRange(r, "decay", s.decay, kMinDecay, kMaxSoundSeconds);
  InRange(r, "punch", s.punch, 0.0f, 1.0f);
  InRange(r, "resonance", s.resonance, 0.0f, 1.0f);
  InRange(r, "thump", s.thump, 0.0f, 4.0f);
  InRange(r, "thumpFrequency", s.thumpFrequency, 20.0f, 2000.0f);
  InRange(r, "thumpDecay", s.thumpDecay, kMinDecay, kMaxSoundSeconds);
  InRange(r, "volume", s.volume, 0.01f, 1.0f);
  InRange(r, "pitchJitter", s.pitchJitter, 0.0f, 12.0f);
  // For the filter fields 0 means off or no sweep and lies below the allowed range, so it skips
  // the range test.
  if (s.lowPass != 0.0f) InRange(r, "lowPass", s.lowPass, 20.0f, kMaxFrequency);
  if (s.lowPassEnd != 0.0f) InRange(r, "lowPassEnd", s.lowPassEnd, 20.0f, kMaxFrequency);
  if (s.highPass != 0.0f) InRange(r, "highPass", s.highPass, 1.0f, kMaxFrequency);
  if (s.lowPassEnd != 0.0f && s.lowPass == 0.0f)
    r.Problem("lowPassEnd", "expected a lowPass to sweep from, found lowPass 0 (no low-pass)");
  // Each part may last 10 seconds on its own, so the sum needs its own test: 4 + 4 + 4 gives 12
  // and is reported, under an empty field name since no single field is to blame.
  if (s.Seconds() > kMaxSoundSeconds)
    r.Problem("", "expected attack, sustain and decay to last at most " + Number(kMaxSoundSeconds) +
                      " seconds together, found " + Number(s.Seconds()));
  if (s.maxCopies < 1) r.Problem("maxCopies", "expected at least 1, found " + std::to_string(s.maxCopies));
}

void CheckVoice(const MusicVoice& voice, size_t i, size_t loopSteps, RuleReport& r) {
  const std::string at = "voices[" + std::to_string(i) + "]";
  if (voice.volume < 0.0f || voice.volume > 1.0f)
    r.Problem(at + ".volume", "expected a value from 0 to 1, found " + Number(voice.volume));
  std::string error;
  std::optional<std::vector<MusicSequencer::Step>> steps = MusicSequencer::Parse(voice.notes, error);
  // Stops here because an empty optional has no step count to compare below.
  if (!steps) return r.Problem(at + ".notes", error);
  // A shorter row must fit the loop a whole number of times: in a loop of 16, 8 steps leave no
  // remainder, while 6 leave 4 and are reported.
  if (loopSteps % steps->size() != 0)
    r.Problem(at + ".notes", "expected a number of steps that divides the longest voice's " + std::to_string(loopSteps) +
                                 ", found " + std::to_string(steps->size()));
}

void CheckTrack(const MusicTrack& t, RuleReport& r) {
  InRange(r, "tempo", t.tempo, 20.0f, 400.0f);
  InRange(r, "volume", t.volume, 0.01f, 1.0f);
  if (t.stepsPerBeat < 1 || t.stepsPerBeat > 16)
    r.Problem("stepsPerBeat", "expected a whole number from 1 to 16, found " + std::to_string(t.stepsPerBeat));
  if (t.voices.empty()) r.Problem("voices", "expected at least one voice, found none");
  const size_t loopSteps = MusicSequencer::LoopSteps(t);
  for (size_t i = 0; i < t.voices.size(); ++i) CheckVoice(t.voices[i], i, loopSteps, r);
}

}  // namespace

void RegisterAudioTypes() {
  ComponentRegistry::Register<AudioSource>();
  AssetTypeRegistry::Register<SoundRecipe>();
  AssetTypeRegistry::Register<MusicTrack>();
  ContentRules::Add<SoundRecipe>(CheckSound);
  ContentRules::Add<MusicTrack>(CheckTrack);
}

}  // namespace lf
