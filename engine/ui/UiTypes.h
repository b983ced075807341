#pragma once
// Registers the UI components and the "sprite" asset kind with the content registries.
namespace lf {

void RegisterUiTypes();

}  // namespace lf
