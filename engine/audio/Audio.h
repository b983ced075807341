#pragma once
// Audio: the process-wide sound device: effect channels and one music stream on SDL_mixer,
// with a volume per group. Without a device (none on the machine, none asked for in a
// headless run) it is silent: every call works and plays nothing, so sound can never fail a
// run. Nothing here reads or changes game state; a run plays the same with or without sound.
//
//   Audio::Open();                        // at start; false (logged) means silent
//   Audio::Play(*recipe);                 // fire and forget, at most recipe->maxCopies at once
//   Audio::PlayMusic(track);              // loops until another track or null
//   Audio::Pause(); Audio::Resume();      // focus loss
//   Audio::DuckMusic(0.3f);               // the game's own pause: quieter music, clicks still heard
//   Audio::Close();                       // at quit, after the content's last sound
//
// Everything passes the master bus (MasterBus) on its way out: no clipping, no offset.
// Rendering happens on a recipe's first need; Prepare renders ahead (at load) so that no
// first shot waits for its samples. Main thread only.
#include <cstddef>

#include "engine/audio/MusicTrack.h"
#include "engine/audio/SoundRecipe.h"

namespace lf {

class AudioClip;
class MusicLoop;

class Audio {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr int kChannels = 24;
  enum class Group { Effects, Music };

  Audio() = delete;

  // Opens the device SDL picks (SDL_AUDIODRIVER may name one: "disk" writes to a file,
  // "dummy" plays nothing in real time). False, logged, when there is none.
  static bool Open();
  // Stops everything and closes the device; silent again. Safe when not open.
  static void Close();
  static bool IsOpen();

  static void Prepare(const SoundRecipe& sound);
  static void Prepare(const MusicTrack& track);

  // Starts a copy of `sound` at `volume` (0..1) of its group's volume; when maxCopies are
  // playing already, the oldest of them makes way. Repeats of a sound with pitch jitter take
  // a different pitch each time. Nothing while paused.
  static void Play(const SoundRecipe& sound, float volume = 1.0f);
  // Copies of `sound` playing now.
  static int PlayingCopies(const SoundRecipe& sound);

  // Loops `track` from its start; the track already playing goes on undisturbed; null stops.
  static void PlayMusic(const MusicTrack* track);
  static const MusicTrack* CurrentMusic();

  // 0..1 (clamped); effects already playing follow at once.
  static void SetVolume(Group group, float volume);
  static float Volume(Group group);
  // The music at `level` (0..1, clamped) of its group's volume, until asked again; 1 is none.
  static void DuckMusic(float level);
  static float MusicDuck();

  static void Pause();
  static void Resume();
  static bool Paused();

  // The clip's or loop's destructor: stops what still plays it.
  static void Forget(const AudioClip& clip);
  static void Forget(const MusicLoop& loop);
};

}  // namespace lf
