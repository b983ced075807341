#pragma once
// Registers the game's sound components and their content rules.
namespace lf {

void RegisterSoundTypes();

}  // namespace lf
