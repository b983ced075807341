/*
 * Checks that once the animation types are registered, the component and asset registries can
 * create them by the names given here.
 */
#include "engine/anim/AnimTypes.h"

#include <gtest/gtest.h>

#include "engine/scene/Asset.h"
#include "engine/scene/ComponentRegistry.h"

namespace lf {
namespace {

TEST(AnimTypes, ContentCanMakeEveryAnimationType) {
  RegisterAnimTypes();
  for (const char* name : {"Animator", "HandIKTarget"}) EXPECT_TRUE(ComponentRegistry::Create(name)) << name;
  EXPECT_TRUE(AssetTypeRegistry::Create("animatorSetup"));
}

}  // namespace
}  // namespace lf
