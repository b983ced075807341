/*
 * Turns the text rows of a track into steps and mixes them into one loop buffer. Parse splits a
 * row into tokens and reads each as a rest, an own-pitch hit or a note; Render takes the longest
 * row as the loop's length, repeats shorter rows across it and adds an instrument copy at each
 * sounding step. Rows that do not parse are treated as empty, so rendering passes over them
 * without an error.
 */
#include "engine/audio/MusicSequencer.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace lf {
namespace {

// The tokens are views into `text` and are valid only as long as it is.
std::vector<std::string_view> Tokens(std::string_view text) {
  std::vector<std::string_view> tokens;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
    size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\n') ++i;
    // Trailing blanks leave nothing between start and i, and must not yield an empty token.
    if (i > start) tokens.push_back(text.substr(start, i - start));
  }
  return tokens;
}

// Semitones of a letter above C.
std::optional<int> LetterOffset(char letter) {
  switch (letter) {
    case 'C': return 0;
    case 'D': return 2;
    case 'E': return 4;
    case 'F': return 5;
    case 'G': return 7;
    case 'A': return 9;
    case 'B': return 11;
    default: return std::nullopt;
  }
}

std::vector<MusicSequencer::Step> StepsOf(const MusicVoice& voice) {
  std::string ignored;
  return MusicSequencer::Parse(voice.notes, ignored).value_or(std::vector<MusicSequencer::Step>{});
}

// Adds `sound` into the loop from `start` on, wrapping round its end.
void MixIn(std::vector<float>& loop, const std::vector<float>& sound, size_t start, float gain) {
  const size_t n = loop.size();
  // The loop must not be empty, which Render ensures. A sound longer than the loop wraps as often
  // as needed.
  for (size_t i = 0; i < sound.size(); ++i) loop[(start + i) % n] += sound[i] * gain;
}

}  // namespace

std::optional<float> MusicSequencer::NoteFrequency(std::string_view name) {
  if (name.size() < 2 || name.size() > 3) return std::nullopt;
  std::optional<int> offset = LetterOffset(name[0]);
  if (!offset) return std::nullopt;
  size_t at = 1;
  if (name[at] == '#' || name[at] == 'b') {
    *offset += name[at] == '#' ? 1 : -1;
    ++at;
  }
  // Exactly one digit must remain, which rejects both "C#" and "C44"; the length is tested first,
  // so nothing past the end is read.
  if (at + 1 != name.size() || name[at] < '0' || name[at] > '8') return std::nullopt;
  int octave = name[at] - '0';
  // Octaves begin at C, and A is 9 semitones above it. F#3 gives -12 + 6 - 9 = -15; Cb4 gives 0 -
  // 1 - 9 = -10, the same as B3.
  int fromA4 = (octave - 4) * 12 + *offset - 9;
  return 440.0f * SoundSynth::PitchRatio(static_cast<float>(fromA4));
}

std::optional<std::vector<MusicSequencer::Step>> MusicSequencer::Parse(std::string_view notes, std::string& error) {
  std::vector<Step> steps;
  for (std::string_view token : Tokens(notes)) {
    if (token == "|") continue;
    if (token == ".") {
      steps.push_back({Step::Kind::Rest, 0.0f});
    } else if (token == "x") {
      steps.push_back({Step::Kind::Own, 0.0f});
    } else if (std::optional<float> hz = NoteFrequency(token)) {
      steps.push_back({Step::Kind::Note, *hz});
    } else {
      // Bars add no step, so the number counts real steps: in "C4 | H4" the bad one is step 2.
      error = "expected steps that are notes (C4, F#3, Bb2), x or ., found \"" + std::string(token) + "\" at step " +
              std::to_string(steps.size() + 1);
      return std::nullopt;
    }
  }
  if (steps.empty()) {
    error = "expected at least one step, found none";
    return std::nullopt;
  }
  return steps;
}

size_t MusicSequencer::LoopSteps(const MusicTrack& track) {
  size_t longest = 0;
  for (const MusicVoice& voice : track.voices) longest = std::max(longest, StepsOf(voice).size());
  return longest;
}

std::vector<float> MusicSequencer::Render(const MusicTrack& track, int sampleRate) {
  const size_t steps = LoopSteps(track);
  // Kept fractional and rounded only at each step's start, so errors do not add up: at 120 beats,
  // 4 steps and 44100 Hz a step is 5512.5 samples, and steps 1 and 2 start at 5513 and 11025.
  const double stepSamples = static_cast<double>(track.StepSeconds()) * sampleRate;
  std::vector<float> loop(std::max<size_t>(1, static_cast<size_t>(std::llround(steps * stepSamples))));
  for (const MusicVoice& voice : track.voices) {
    const SoundRecipe* instrument = voice.instrument.Get();
    std::vector<Step> row = StepsOf(voice);
    if (!instrument || row.empty()) continue;
    // Kept per voice, because the same shift of another instrument is a different sound.
    std::map<float, std::vector<float>> rendered;  // by shift: a tune repeats its few notes
    for (size_t k = 0; k < steps; ++k) {
      const Step& step = row[k % row.size()];
      if (step.kind == Step::Kind::Rest) continue;
      // Semitones from the instrument's own frequency: 880 Hz on a 440 Hz instrument is 12.
      float shift = step.kind == Step::Kind::Own ? 0.0f : 12.0f * std::log2(step.frequency / instrument->frequency);
      auto it = rendered.find(shift);
      if (it == rendered.end()) it = rendered.emplace(shift, SoundSynth::Render(*instrument, shift, sampleRate)).first;
      MixIn(loop, it->second, static_cast<size_t>(std::llround(k * stepSamples)), voice.volume);
    }
  }
  // Overlapping notes may add up past 1, so the level is set once the mix is complete; voice
  // volumes therefore only balance voices against each other.
  SoundSynth::ScaleToPeak(loop, track.volume);
  return loop;
}

}  // namespace lf
