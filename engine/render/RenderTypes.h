#pragma once
// Registers the render module's components (Camera, MeshRenderer, RenderSettings,
// ParticleEffect) and asset kinds (mesh, material) by name for content and the editor.
namespace lf {

void RegisterRenderTypes();

}  // namespace lf
