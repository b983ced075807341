#pragma once
// AudioSource: a sound that belongs to an object: a gun's shot, an effect's bang. Components
// call Play() at the step the sound answers; with `playOnAwake` it plays each time the object
// is enabled, so an effect template instantiated at a hit sounds by itself.
//
// Lifecycle: OnEnable plays it when `playOnAwake` is set. What it starts plays to its end
// even after the object is gone (the recipe owns the samples, not the source).
#include "engine/audio/SoundRecipe.h"
#include "engine/scene/Component.h"

namespace lf {

class AudioSource final : public Component {
  LF_COMPONENT(AudioSource)

 public:
  AssetRef<SoundRecipe> sound;  // may stay empty: a source that plays nothing
  float volume = 1.0f;          // 0..1, times the effects volume
  bool playOnAwake = false;

  void VisitFields(FieldVisitor& v) override;
  void OnEnable() override;

  void Play() const;
};

}  // namespace lf
