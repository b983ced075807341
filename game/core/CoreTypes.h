#pragma once
// RegisterCoreTypes: makes the game core's components known to the content loader.
namespace lf {

void RegisterCoreTypes();

}  // namespace lf
