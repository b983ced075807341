#pragma once
// MasterBus: the last stage of the mix, on every buffer the device plays. It gives back the
// headroom the channels were mixed with, takes out any constant offset (a DC blocker) and keeps
// the peak under a ceiling with a look-ahead limiter, so a loud moment gets quieter for a
// moment instead of clipping. Pure: the same buffers in give the same buffers out.
//
// Lifecycle: made when the device opens, fed only from the device's thread, gone at close.
// The channels and the music reach it at kHeadroom of their volume (Audio scales them so), so
// their sum clips in the mixer only when it is twice full scale.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lf {

class MasterBus {
 public:
  static constexpr float kHeadroom = 0.5f;
  // -1 dBFS: a little room under full scale for the converters that follow.
  static constexpr float kCeiling = 0.89f;

  explicit MasterBus(int sampleRate);

  // Interleaved stereo at kHeadroom of the final level, in place.
  void Process(float* stereo, size_t frames);
  void Process(int16_t* stereo, size_t frames);

  // The limiter's gain now, 1 when it is not holding anything down.
  float Gain() const { return gain_; }
  // Output delay in frames: the limiter looks this far ahead.
  size_t Latency() const { return lookahead_; }

 private:
  struct DcBlocker {
    float lastIn = 0.0f;
    float out = 0.0f;
    float Step(float in, float pole);
  };

  float WindowGain() const;

  float dcPole_;
  float attack_;
  float release_;
  size_t lookahead_;
  DcBlocker left_, right_;
  // The last lookahead_ frames, and the gain each of them needs to stay under the ceiling.
  // The needs cover those frames and the one going out.
  std::vector<float> delay_;
  std::vector<float> needed_;
  std::vector<float> scratch_;
  size_t at_ = 0;
  size_t needAt_ = 0;
  float gain_ = 1.0f;
};

}  // namespace lf
