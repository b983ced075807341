/*
 * Renders a track to mono samples, widens them to 16-bit stereo, puts a WAV header in front and
 * opens the result as a mixer stream. The stream reads straight from the bytes held in the object,
 * so they have to outlive it.
 */
#include "engine/audio/MusicLoop.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/MusicSequencer.h"
#include "engine/log/Log.h"

namespace lf {
namespace {

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutTag(std::vector<uint8_t>& out, const char (&tag)[5]) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

// A canonical 16-bit stereo PCM WAV file around the samples.
std::vector<uint8_t> WavImage(const std::vector<int16_t>& stereo, int rate) {
  const auto dataBytes = static_cast<uint32_t>(stereo.size() * sizeof(int16_t));
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // Counts what follows this field: the other 36 header bytes and the samples. With 400 bytes of
  // samples it holds 436, and the whole image is 444 bytes.
  PutU32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutU32(out, 16);
  PutU16(out, 1);  // PCM
  PutU16(out, 2);
  PutU32(out, static_cast<uint32_t>(rate));
  PutU32(out, static_cast<uint32_t>(rate) * 4);
  PutU16(out, 4);
  PutU16(out, 16);
  PutTag(out, "data");
  PutU32(out, dataBytes);
  const auto* bytes = reinterpret_cast<const uint8_t*>(stereo.data());
  out.insert(out.end(), bytes, bytes + dataBytes);
  return out;
}

}  // namespace

MusicLoop::MusicLoop(const MusicTrack& track) {
  std::vector<float> mono = MusicSequencer::Render(track, Audio::kSampleRate);
  seconds_ = static_cast<float>(mono.size()) / Audio::kSampleRate;
  wav_ = WavImage(AudioClip::ToStereo16(mono), Audio::kSampleRate);
  // SDL keeps a pointer and copies nothing, so wav_ must be complete by now and stay unchanged
  // while music_ exists.
  SDL_RWops* rw = SDL_RWFromConstMem(wav_.data(), static_cast<int>(wav_.size()));
  music_ = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
  if (!music_) Log::Warning("MusicLoop: the music \"%s\" could not be streamed (%s); it stays silent", track.name.c_str(), Mix_GetError());
}

MusicLoop::~MusicLoop() {
  // Playback stops before the stream is freed; wav_ goes last, after this body has run.
  Audio::Forget(*this);
  if (music_) Mix_FreeMusic(music_);
}

}  // namespace lf
