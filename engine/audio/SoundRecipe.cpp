/*
 * Lists the recipe's fields for visitors and defines the members that need AudioClip to be a
 * complete type, since creating, copying or destroying a recipe can involve destroying a clip.
 */
#include "engine/audio/SoundRecipe.h"

#include "engine/audio/AudioClip.h"

namespace lf {

SoundRecipe::SoundRecipe() = default;
SoundRecipe::~SoundRecipe() = default;
SoundRecipe::SoundRecipe(const SoundRecipe&) = default;
// Assignment also drops the clip this recipe already had, as its samples no longer match the new
// fields.
SoundRecipe& SoundRecipe::operator=(const SoundRecipe&) = default;

// A clip already held is destroyed here, which stops the channels still playing it.
void SoundRecipe::SetClip(std::unique_ptr<AudioClip> clip) { clip_.Set(std::move(clip)); }

// The clip is not visited, and changing fields through a visitor does not discard one already
// rendered.
void SoundRecipe::VisitFields(FieldVisitor& v) {
  Field(v, "wave", wave);
  Field(v, "frequency", frequency);
  Field(v, "frequencyEnd", frequencyEnd);
  Field(v, "vibratoDepth", vibratoDepth);
  Field(v, "vibratoRate", vibratoRate);
  Field(v, "arpeggioTime", arpeggioTime);
  Field(v, "arpeggioSemitones", arpeggioSemitones);
  Field(v, "arpeggioTime2", arpeggioTime2);
  Field(v, "arpeggioSemitones2", arpeggioSemitones2);
  Field(v, "duty", duty);
  Field(v, "dutySweep", dutySweep);
  Field(v, "attack", attack);
  Field(v, "sustain", sustain);
  Field(v, "decay", decay);
  Field(v, "punch", punch);
  Field(v, "lowPass", lowPass);
  Field(v, "lowPassEnd", lowPassEnd);
  Field(v, "resonance", resonance);
  Field(v, "highPass", highPass);
  Field(v, "thump", thump);
  Field(v, "thumpFrequency", thumpFrequency);
  Field(v, "thumpDecay", thumpDecay);
  Field(v, "volume", volume);
  Field(v, "pitchJitter", pitchJitter);
  Field(v, "maxCopies", maxCopies);
}

}  // namespace lf
