#pragma once
// Registers the player's component types and the data rules its components rely on.
namespace lf {

void RegisterPlayerTypes();

}  // namespace lf
