/*
 * Calls RegisterUiTypes, then checks that the component and asset registries can create each
 * listed UI type from its name.
 */
#include "engine/ui/UiTypes.h"

#include <gtest/gtest.h>

#include "engine/scene/Asset.h"
#include "engine/scene/ComponentRegistry.h"

namespace lf {
namespace {

TEST(UiTypes, ContentCanMakeEveryUiType) {
  RegisterUiTypes();
  for (const char* name : {"Canvas", "RectTransform", "Button", "Image", "TextLabel", "RichTextLabel"})
    EXPECT_TRUE(ComponentRegistry::Create(name)) << name;
  EXPECT_TRUE(AssetTypeRegistry::Create("sprite"));
}

}  // namespace
}  // namespace lf
