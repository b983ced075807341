/*
 * Registers the animation types by their C++ class; this must run before content that uses them is
 * loaded, or their names cannot be resolved.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/AimConstraint.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSetup.h"
#include "engine/anim/HandIKTarget.h"
#include "engine/scene/Asset.h"
#include "engine/scene/ComponentRegistry.h"

namespace lf {

void RegisterAnimTypes() {
  ComponentRegistry::Register<Animator>();
  ComponentRegistry::Register<AimConstraint>();
  ComponentRegistry::Register<HandIKTarget>();
  AssetTypeRegistry::Register<AnimatorSetup>();
}

}  // namespace lf
