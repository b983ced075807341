#pragma once
// Registers the track's component types and the data rules its components rely on.
namespace lf {

void RegisterTrackTypes();

}  // namespace lf
