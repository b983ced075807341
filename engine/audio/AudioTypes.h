#pragma once
// Registers AudioSource, the "sound" and "music" asset kinds, and their content rules.
namespace lf {

void RegisterAudioTypes();

}  // namespace lf
