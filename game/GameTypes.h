#pragma once
// Registers every component type, asset kind and content rule the game uses, the engine's
// modules and the game's subsystems, before any content is read. The game and the tests that
// run its content call this one list. Safe to call more than once.
namespace lf {

void RegisterGameTypes();

}  // namespace lf
