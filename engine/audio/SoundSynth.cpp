#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace lf {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Level of the envelope at `t` seconds: rise, hold (with its punch), then a curved fall that
// reaches zero exactly at the end.
float Envelope(const SoundRecipe& r, float t) {
  if (t < r.attack) return t / r.attack;
  t -= r.attack;
  if (t < r.sustain) return 1.0f + r.punch * (1.0f - t / r.sustain);
  t -= r.sustain;
  if (r.decay <= 0.0f) return 0.0f;
  float left = std::max(0.0f, 1.0f - t / r.decay);
  return left * left;
}

// White noise held for a sixteenth of a period, so the pitch of a noise recipe is its
// roughness: low rumbles, high hisses.
class Noise {
 public:
  float Next(float frequency, float sampleRate) {
    clock_ += frequency * 16.0f / sampleRate;
    while (clock_ >= 1.0f) {
      clock_ -= 1.0f;
      state_ = state_ * 1664525u + 1013904223u;
      value_ = static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
    return value_;
  }

 private:
  uint32_t state_ = 0x2545F491u;
  float clock_ = 1.0f;  // the first sample draws a value
  float value_ = 0.0f;
};

float Oscillator(Wave wave, float phase, float duty) {
  switch (wave) {
    // Shifted by the pulse's mean, so a narrow pulse carries no constant offset.
    case Wave::Square: return (phase < duty ? 1.0f : -1.0f) - (2.0f * duty - 1.0f);
    case Wave::Sawtooth: return 2.0f * phase - 1.0f;
    case Wave::Sine: return std::sin(kTwoPi * phase);
    case Wave::Triangle: return 1.0f - 4.0f * std::abs(phase - 0.5f);
    case Wave::Noise: break;
  }
  return 0.0f;
}

// Chamberlin state-variable low-pass: cheap, sweepable, with resonance; stable below a sixth
// of the sample rate, where the cutoff is held.
class LowPass {
 public:
  float Step(float in, float cutoff, float resonance, float sampleRate) {
    float f = 2.0f * std::sin(std::numbers::pi_v<float> * std::min(cutoff, sampleRate / 6.0f) / sampleRate);
    float damping = 1.414f * (1.0f - 0.9f * std::clamp(resonance, 0.0f, 1.0f));
    low_ += f * band_;
    float high = in - low_ - damping * band_;
    band_ += f * high;
    return low_;
  }

 private:
  float low_ = 0.0f;
  float band_ = 0.0f;
};

class HighPass {
 public:
  float Step(float in, float cutoff, float sampleRate) {
    float rc = 1.0f / (kTwoPi * cutoff);
    float a = rc / (rc + 1.0f / sampleRate);
    out_ = a * (out_ + in - lastIn_);
    lastIn_ = in;
    return out_;
  }

 private:
  float lastIn_ = 0.0f;
  float out_ = 0.0f;
};

// Glides from `from` to `to` evenly on a log scale over u in 0..1.
float Glide(float from, float to, float u) {
  if (from <= 0.0f || to <= 0.0f) return from;
  return from * std::pow(to / from, u);
}

// The recipe's body at `t` seconds: a falling sine with a quick curved fade.
class Thump {
 public:
  float Step(const SoundRecipe& r, float t, float shift, float sampleRate) {
    if (r.thump <= 0.0f || t >= r.thumpDecay) return 0.0f;
    float u = t / r.thumpDecay;
    phase_ += Glide(r.thumpFrequency, r.thumpFrequency / 4.0f, u) * shift / sampleRate;
    phase_ -= std::floor(phase_);
    float left = 1.0f - u;
    return r.thump * left * left * std::sin(kTwoPi * phase_);
  }

 private:
  float phase_ = 0.0f;
};

}  // namespace

float SoundSynth::PitchRatio(float semitones) { return std::exp2(semitones / 12.0f); }

std::vector<float> SoundSynth::Render(const SoundRecipe& r, float semitones, int sampleRate) {
  const float rate = static_cast<float>(sampleRate);
  const float seconds = std::max(0.0f, r.Seconds());
  const size_t count = std::max<size_t>(1, static_cast<size_t>(std::lround(seconds * rate)));
  std::vector<float> out(count);

  const float shift = PitchRatio(semitones);
  const float jump = PitchRatio(r.arpeggioSemitones);
  const float jump2 = PitchRatio(r.arpeggioSemitones2);
  Noise noise;
  LowPass lowPass;
  HighPass highPass;
  Thump thump;
  float phase = 0.0f;
  for (size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / rate;
    const float u = seconds > 0.0f ? t / seconds : 0.0f;
    float f = Glide(r.frequency, r.frequencyEnd, u) * shift;
    if (r.vibratoDepth > 0.0f) f *= PitchRatio(r.vibratoDepth * std::sin(kTwoPi * r.vibratoRate * t));
    if (r.arpeggioTime > 0.0f && t >= r.arpeggioTime) f *= jump;
    if (r.arpeggioTime2 > 0.0f && t >= r.arpeggioTime2) f *= jump2;
    f = std::clamp(f, 1.0f, rate / 2.0f);
    phase += f / rate;
    phase -= std::floor(phase);

    float duty = std::clamp(r.duty + r.dutySweep * t, 0.05f, 0.95f);
    float s = r.wave == Wave::Noise ? noise.Next(f, rate) : Oscillator(r.wave, phase, duty);
    if (r.lowPass > 0.0f) s = lowPass.Step(s, Glide(r.lowPass, r.lowPassEnd > 0.0f ? r.lowPassEnd : r.lowPass, u), r.resonance, rate);
    if (r.highPass > 0.0f) s = highPass.Step(s, r.highPass, rate);
    out[i] = s * Envelope(r, t) + thump.Step(r, t, shift, rate);
  }

  ScaleToPeak(out, r.volume);
  return out;
}

void SoundSynth::ScaleToPeak(std::vector<float>& samples, float peak) {
  float loudest = 0.0f;
  for (float s : samples) loudest = std::max(loudest, std::abs(s));
  if (loudest > 0.0f)
    for (float& s : samples) s *= peak / loudest;
}

}  // namespace lf
