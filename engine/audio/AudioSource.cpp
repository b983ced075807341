/*
 * Plays the referenced recipe through Audio at the component's own volume, on enabling or on
 * request; an empty reference plays nothing.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"

namespace lf {

void AudioSource::VisitFields(FieldVisitor& v) {
  Field(v, "sound", sound, kMayBeEmpty);
  Field(v, "volume", volume);
  Field(v, "playOnAwake", playOnAwake);
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::Play() const {
  if (sound) Audio::Play(*sound, volume);
}

}  // namespace lf
