#pragma once
// MusicLoop: a music track rendered once and wrapped as the mixer's music stream (a WAV image
// in memory, played on repeat without a gap).
//
// Lifecycle: made by Audio on the track's first play and owned by the track; its destructor
// stops the music first when it is the one playing.
#include <SDL_mixer.h>

#include <cstdint>
#include <vector>

#include "engine/audio/MusicTrack.h"

namespace lf {

class MusicLoop {
 public:
  explicit MusicLoop(const MusicTrack& track);
  ~MusicLoop();
  MusicLoop(const MusicLoop&) = delete;
  MusicLoop& operator=(const MusicLoop&) = delete;

  // Null when the mixer could not read it (logged once).
  Mix_Music* Music() const { return music_; }
  float Seconds() const { return seconds_; }

 private:
  std::vector<uint8_t> wav_;
  Mix_Music* music_ = nullptr;
  float seconds_ = 0.0f;
};

}  // namespace lf
