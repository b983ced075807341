#include "engine/audio/MusicTrack.h"

#include "engine/audio/Audio.h"
#include "engine/audio/MusicLoop.h"

namespace lf {

void MusicVoice::VisitFields(FieldVisitor& v) {
  Field(v, "instrument", instrument);
  Field(v, "notes", notes);
  Field(v, "volume", volume);
}

MusicTrack::MusicTrack() = default;
MusicTrack::~MusicTrack() {
  // Its loop stops with it; so does the device's memory of it as the track in force.
  if (Audio::CurrentMusic() == this) Audio::PlayMusic(nullptr);
}
MusicTrack::MusicTrack(const MusicTrack&) = default;
MusicTrack& MusicTrack::operator=(const MusicTrack&) = default;

void MusicTrack::SetLoop(std::unique_ptr<MusicLoop> loop) { loop_.Set(std::move(loop)); }

void MusicTrack::VisitFields(FieldVisitor& v) {
  Field(v, "tempo", tempo);
  Field(v, "stepsPerBeat", stepsPerBeat);
  Field(v, "volume", volume);
  Field(v, "voices", voices);
}

}  // namespace lf
