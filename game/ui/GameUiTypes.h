#pragma once
// Registers the component types of the money, the upgrades and the in-run screens, and the
// data rules they rely on.
namespace lf {

void RegisterGameUiTypes();

}  // namespace lf
