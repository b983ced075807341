#include "engine/audio/MasterBus.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lf {
namespace {

constexpr float kDcCutoff = 10.0f;         // Hz: below the lowest bass note
constexpr float kLookaheadSeconds = 0.002f;
constexpr float kReleaseSeconds = 0.15f;   // slow enough not to pump on every shot

float OnePole(float seconds, float rate) { return std::exp(-1.0f / (seconds * rate)); }

}  // namespace

MasterBus::MasterBus(int sampleRate) {
  const float rate = static_cast<float>(sampleRate);
  dcPole_ = 1.0f - 2.0f * std::numbers::pi_v<float> * kDcCutoff / rate;
  lookahead_ = std::max<size_t>(1, static_cast<size_t>(kLookaheadSeconds * rate));
  // Most of the way down within the look-ahead, so the peak meets the gain it needs.
  attack_ = OnePole(kLookaheadSeconds / 5.0f, rate);
  release_ = OnePole(kReleaseSeconds, rate);
  delay_.assign(2 * lookahead_, 0.0f);
  needed_.assign(lookahead_ + 1, 1.0f);
}

float MasterBus::DcBlocker::Step(float in, float pole) {
  out = in - lastIn + pole * out;
  lastIn = in;
  return out;
}

float MasterBus::WindowGain() const { return *std::min_element(needed_.begin(), needed_.end()); }

void MasterBus::Process(float* stereo, size_t frames) {
  for (size_t i = 0; i < frames; ++i) {
    float l = left_.Step(stereo[2 * i] / kHeadroom, dcPole_);
    float r = right_.Step(stereo[2 * i + 1] / kHeadroom, dcPole_);
    float peak = std::max(std::abs(l), std::abs(r));
    needed_[needAt_] = peak > kCeiling ? kCeiling / peak : 1.0f;
    needAt_ = (needAt_ + 1) % needed_.size();

    float target = WindowGain();
    gain_ = target < gain_ ? target + attack_ * (gain_ - target) : target + release_ * (gain_ - target);

    // Out goes the frame that came in lookahead_ frames ago.
    float outL = delay_[2 * at_] * gain_;
    float outR = delay_[2 * at_ + 1] * gain_;
    delay_[2 * at_] = l;
    delay_[2 * at_ + 1] = r;
    at_ = (at_ + 1) % lookahead_;
    // The smoothing can leave a hair over the ceiling on the steepest rise; never more.
    stereo[2 * i] = std::clamp(outL, -kCeiling, kCeiling);
    stereo[2 * i + 1] = std::clamp(outR, -kCeiling, kCeiling);
  }
}

void MasterBus::Process(int16_t* stereo, size_t frames) {
  scratch_.resize(2 * frames);  // grows to the device's buffer once, then stays
  for (size_t i = 0; i < scratch_.size(); ++i) scratch_[i] = static_cast<float>(stereo[i]) / 32768.0f;
  Process(scratch_.data(), frames);
  for (size_t i = 0; i < scratch_.size(); ++i) stereo[i] = static_cast<int16_t>(std::lround(scratch_[i] * 32767.0f));
}

}  // namespace lf
