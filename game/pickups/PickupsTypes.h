#pragma once
// Registers the pickup, zone and booster component types and the data rules they rely on.
namespace lf {

void RegisterPickupsTypes();

}  // namespace lf
