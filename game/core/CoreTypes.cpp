/*
 * Registers GameManager by type; other components here are not registered.
 */
#include "game/core/CoreTypes.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/core/GameManager.h"

namespace lf {

void RegisterCoreTypes() { ComponentRegistry::Register<GameManager>(); }

}  // namespace lf
