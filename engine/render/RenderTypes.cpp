/*
 * Hands this module's component types to one registry and its asset types to another. A new type
 * of either sort needs its own line here before it can be found by name.
 */
#include "engine/render/RenderTypes.h"

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Asset.h"
#include "engine/scene/ComponentRegistry.h"

namespace lf {

void RegisterRenderTypes() {
  ComponentRegistry::Register<Camera>();
  ComponentRegistry::Register<MeshRenderer>();
  ComponentRegistry::Register<RenderSettings>();
  ComponentRegistry::Register<ParticleEffect>();
  AssetTypeRegistry::Register<Mesh>();
  AssetTypeRegistry::Register<Material>();
}

}  // namespace lf
