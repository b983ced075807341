#pragma once
// MusicTrack: a looping tune written as a short pattern: voices, each an instrument (a sound
// recipe) and a row of steps. MusicSequencer renders the loop; Audio streams it as the music.
//
//   "notes": "C3 . G2 . | A#2 . x ."
//
// A step is a note (C4, F#3, Bb2: the instrument played at that pitch, its recipe's frequency
// counting as the note it names), x (the instrument at its own pitch: drums), or . (silence).
// `|` may separate bars and counts for nothing. Each voice repeats to the length of the
// longest one, which must be a whole number of its own lengths.
//
// Lifecycle: content sets the fields; AudioTypes' rules check the notes. The rendered loop is
// kept with the track, made on first need.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/ClipSlot.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/scene/Asset.h"

namespace lf {

class MusicLoop;

struct MusicVoice {
  AssetRef<SoundRecipe> instrument;
  std::string notes;
  float volume = 1.0f;  // of this voice in the mix, 0..1

  void VisitFields(FieldVisitor& v);
};

class MusicTrack final : public Asset {
 public:
  MusicTrack();
  ~MusicTrack() override;
  MusicTrack(const MusicTrack&);
  MusicTrack& operator=(const MusicTrack&);

  float tempo = 120.0f;   // beats per minute
  int stepsPerBeat = 4;   // 4: each step is a sixteenth note
  float volume = 0.5f;    // the loudest sample of the mix, 0..1
  std::vector<MusicVoice> voices;

  void VisitFields(FieldVisitor& v) override;

  float StepSeconds() const { return 60.0f / (tempo * static_cast<float>(stepsPerBeat)); }

  MusicLoop* Loop() const { return loop_.Get(); }
  void SetLoop(std::unique_ptr<MusicLoop> loop);

 private:
  ClipSlot<MusicLoop> loop_;
};

template <>
struct AssetKind<MusicTrack> {
  static constexpr const char* name = "music";
};

}  // namespace lf
