#pragma once
// Registers the animation components and the "animatorSetup" asset kind with the content
// registries.
namespace lf {

void RegisterAnimTypes();

}  // namespace lf
