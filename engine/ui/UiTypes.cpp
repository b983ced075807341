/*
 * Makes the UI's six component classes known to ComponentRegistry and Sprite to AssetTypeRegistry;
 * a new UI type joins them with a line here, since the game's type list reaches the UI through
 * this one call.
 */
#include "engine/ui/UiTypes.h"

#include "engine/scene/Asset.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLabel.h"

namespace lf {

void RegisterUiTypes() {
  ComponentRegistry::Register<Canvas>();
  ComponentRegistry::Register<RectTransform>();
  ComponentRegistry::Register<Button>();
  ComponentRegistry::Register<Image>();
  ComponentRegistry::Register<TextLabel>();
  ComponentRegistry::Register<RichTextLabel>();
  AssetTypeRegistry::Register<Sprite>();
}

}  // namespace lf
