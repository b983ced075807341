/*
 * Plays sound effects and one music track at a time through SDL_mixer, with all state in one
 * device record per runtime. Clips and loops are built on first use and stored in their recipe or
 * track; the mixed output then passes through the master bus on the device's thread. Effects are
 * ignored until Open succeeds, but volumes are remembered. Raw pointers to clips and loops are
 * kept here, so one that is about to be destroyed must go through Forget first.
 */
#include "engine/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MasterBus.h"
#include "engine/audio/MusicLoop.h"
#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"

namespace lf {
namespace {

struct ChannelState {
  const AudioClip* clip = nullptr;
  uint64_t started = 0;  // play order, to find the oldest copy
  float volume = 1.0f;
};

struct Device {
  bool open = false;
  bool paused = false;
  std::array<ChannelState, Audio::kChannels> channels{};
  uint64_t plays = 0;
  // The track asked for; musicLoop stays null when that track's loop has no music to play.
  const MusicTrack* music = nullptr;
  const MusicLoop* musicLoop = nullptr;
  float effectsVolume = 1.0f;
  float musicVolume = 1.0f;
  float musicDuck = 1.0f;
  // Touched by the device's thread only while open (between Open's hook and Close's halt).
  std::unique_ptr<MasterBus> master;
  // The variation's own generator: the game's random sequence must not depend on sound.
  uint32_t variation = 0x1234567u;
  size_t lastVariant = SIZE_MAX;
};

// The device of the current runtime; a runtime that ends with it open closes it.
struct OwnedDevice : Device {
  ~OwnedDevice() {
    if (open) Audio::Close();
  }
};
Device& State() { return Runtime::Service<OwnedDevice>(); }

// The mixer sums at the master's headroom; the master gives it back after its limiter.
int MixerVolume(float v) {
  // Clamping comes before the headroom factor, so no input can exceed kHeadroom * MIX_MAX_VOLUME.
  return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MasterBus::kHeadroom * MIX_MAX_VOLUME));
}

void ApplyMusicVolume() {
  Device& d = State();
  if (d.open) Mix_VolumeMusic(MixerVolume(d.musicVolume * d.musicDuck));
}

// Converts bytes to stereo 16-bit frames, 4 bytes each: 4096 bytes are 1024 frames. The cast
// relies on the fixed format that Open requests.
void SDLCALL RunMaster(void* bus, Uint8* stream, int bytes) {
  static_cast<MasterBus*>(bus)->Process(reinterpret_cast<int16_t*>(stream),
                                         static_cast<size_t>(bytes) / (2 * sizeof(int16_t)));
}

// A channel's entry keeps its clip after the sound has ended, so the mixer must be asked as well.
// Paused channels still count as playing.
bool Playing(int channel, const AudioClip* clip) {
  return State().channels[channel].clip == clip && Mix_Playing(channel);
}

// A variant other than the last one played, so two repeats in a row never sound the same.
size_t PickVariant(const AudioClip& clip) {
  Device& d = State();
  size_t n = clip.VariantCount();
  // Also keeps the modulo below from dividing by zero.
  if (n == 1) return 0;
  d.variation = d.variation * 1103515245u + 12345u;
  // Draws from one variant fewer, then steps over the last one: with n = 3 and lastVariant = 1, a
  // draw of 0 stays 0 and 1 becomes 2. The high bits are used because the low bits of such a
  // generator repeat quickly.
  size_t pick = (d.variation >> 16) % (n - 1);
  if (d.lastVariant < n && pick >= d.lastVariant) ++pick;
  d.lastVariant = pick;
  return pick;
}

// The oldest channel playing `clip`, once `cap` of them do; else -1.
int OldestAtCap(const AudioClip* clip, int cap) {
  int oldest = -1;
  int count = 0;
  for (int ch = 0; ch < Audio::kChannels; ++ch) {
    if (!Playing(ch, clip)) continue;
    ++count;
    if (oldest < 0 || State().channels[ch].started < State().channels[oldest].started) oldest = ch;
  }
  return count >= cap ? oldest : -1;
}

AudioClip& ClipOf(const SoundRecipe& sound) {
  if (!sound.Clip()) const_cast<SoundRecipe&>(sound).SetClip(std::make_unique<AudioClip>(sound));
  return *sound.Clip();
}

MusicLoop& LoopOf(const MusicTrack& track) {
  if (!track.Loop()) const_cast<MusicTrack&>(track).SetLoop(std::make_unique<MusicLoop>(track));
  return *track.Loop();
}

}  // namespace

bool Audio::Open() {
  Device& d = State();
  if (d.open) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Info("Audio: no audio device (%s); the game plays silent", SDL_GetError());
    return false;
  }
  // No format changes allowed: SDL converts, and the clips can be in one fixed format.
  if (Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
    Log::Info("Audio: the audio device could not be opened (%s); the game plays silent", Mix_GetError());
    // SDL counts subsystem inits, so the successful one above must be undone on this path.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(kChannels);
  d.master = std::make_unique<MasterBus>(kSampleRate);
  Mix_SetPostMix(RunMaster, d.master.get());
  // Must precede ApplyMusicVolume, which does nothing while the device is marked closed.
  d.open = true;
  ApplyMusicVolume();
  d.paused = false;
  d.channels = {};
  return true;
}

void Audio::Close() {
  Device& d = State();
  if (!d.open) return;
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  // The hook holds a raw pointer to the master, so it is removed and the device closed before the
  // master is freed. Volumes and the duck level survive for the next Open.
  Mix_SetPostMix(nullptr, nullptr);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  d.master.reset();
  d.open = false;
  d.paused = false;
  d.channels = {};
  d.music = nullptr;
  d.musicLoop = nullptr;
}

bool Audio::IsOpen() { return State().open; }

void Audio::Prepare(const SoundRecipe& sound) {
  if (IsOpen()) ClipOf(sound);
}

void Audio::Prepare(const MusicTrack& track) {
  if (IsOpen()) LoopOf(track);
}

void Audio::Play(const SoundRecipe& sound, float volume) {
  Device& d = State();
  if (!d.open || d.paused) return;
  AudioClip& clip = ClipOf(sound);
  // At the cap, the oldest copy is halted and its channel reused; with maxCopies 2, a third play
  // replaces the first. Below the cap, -1 lets the mixer pick a free channel.
  int channel = OldestAtCap(&clip, std::max(1, sound.maxCopies));
  if (channel >= 0) Mix_HaltChannel(channel);
  channel = Mix_PlayChannel(channel, clip.Variant(PickVariant(clip)), 0);
  if (channel < 0 || channel >= kChannels) return;  // every channel busy: this one is dropped
  // The volume is stored without the group volume, so SetVolume can recompute the product later.
  d.channels[channel] = {&clip, ++d.plays, volume};
  Mix_Volume(channel, MixerVolume(volume * d.effectsVolume));
}

int Audio::PlayingCopies(const SoundRecipe& sound) {
  if (!IsOpen() || !sound.Clip()) return 0;
  int count = 0;
  for (int ch = 0; ch < kChannels; ++ch) count += Playing(ch, sound.Clip()) ? 1 : 0;
  return count;
}

void Audio::PlayMusic(const MusicTrack* track) {
  Device& d = State();
  // Asking for the current track again does not restart it.
  if (d.music == track) return;
  d.music = track;
  if (!d.open) return;
  Mix_HaltMusic();
  d.musicLoop = nullptr;
  if (!track) return;
  MusicLoop& loop = LoopOf(*track);
  if (!loop.Music()) return;
  d.musicLoop = &loop;
  Mix_PlayMusic(loop.Music(), -1);
  // Music chosen during a pause is held until Resume, whereas Play drops effects.
  if (d.paused) Mix_PauseMusic();
}

const MusicTrack* Audio::CurrentMusic() { return State().music; }

void Audio::SetVolume(Group group, float volume) {
  Device& d = State();
  volume = std::clamp(volume, 0.0f, 1.0f);
  if (group == Group::Music) {
    d.musicVolume = volume;
    ApplyMusicVolume();
    return;
  }
  d.effectsVolume = volume;
  if (!d.open) return;
  // Starts from each play's own volume, so repeated changes do not add up: a sound played at 0.5
  // goes to 0.2 when the group is set to 0.4.
  for (int ch = 0; ch < kChannels; ++ch)
    if (d.channels[ch].clip) Mix_Volume(ch, MixerVolume(d.channels[ch].volume * volume));
}

void Audio::DuckMusic(float level) {
  // A separate factor, so ducking leaves the music setting alone: volume 0.8 with duck 0.5 plays
  // at 0.4, and Volume still returns 0.8.
  State().musicDuck = std::clamp(level, 0.0f, 1.0f);
  ApplyMusicVolume();
}

float Audio::MusicDuck() { return State().musicDuck; }

float Audio::Volume(Group group) { return group == Group::Music ? State().musicVolume : State().effectsVolume; }

void Audio::Pause() {
  Device& d = State();
  // Pauses are not counted; one Resume ends them however often Pause was called.
  if (d.paused) return;
  d.paused = true;
  if (!d.open) return;
  Mix_Pause(-1);
  Mix_PauseMusic();
}

void Audio::Resume() {
  Device& d = State();
  if (!d.paused) return;
  d.paused = false;
  if (!d.open) return;
  Mix_Resume(-1);
  Mix_ResumeMusic();
}

bool Audio::Paused() { return State().paused; }

void Audio::Forget(const AudioClip& clip) {
  Device& d = State();
  for (int ch = 0; ch < kChannels; ++ch) {
    if (d.channels[ch].clip != &clip) continue;
    // The mixer reads the clip's samples while the channel plays, so it has to stop before they
    // are freed.
    if (d.open) Mix_HaltChannel(ch);
    // Idle entries are cleared too, or a new clip at the same address could be mistaken for this
    // one.
    d.channels[ch] = {};
  }
}

void Audio::Forget(const MusicLoop& loop) {
  Device& d = State();
  if (d.musicLoop != &loop) return;
  if (d.open) Mix_HaltMusic();
  d.musicLoop = nullptr;
  // Clearing the track as well lets a later PlayMusic with it start afresh instead of returning
  // early.
  d.music = nullptr;
}

}  // namespace lf
