/*
 * Lists the component while it is enabled and picks a material per slot; the destructor delists it
 * too, so no dangling pointer stays behind.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/scene/Scene.h"

namespace lf {

void MeshRenderer::VisitFields(FieldVisitor& v) {
  Field(v, "mesh", mesh);
  Field(v, "materials", materials);
}

void MeshRenderer::OnEnable() { EnabledList<MeshRenderer>::Add(this); }
void MeshRenderer::OnDisable() { EnabledList<MeshRenderer>::Remove(this); }
MeshRenderer::~MeshRenderer() { EnabledList<MeshRenderer>::Remove(this); }

void MeshRenderer::SetOpacity(float opacity) { opacity_ = std::clamp(opacity, 0.0f, 1.0f); }

Material* MeshRenderer::MaterialForSlot(size_t slot) const {
  if (materials.empty()) return nullptr;
  // With two materials, slot 5 uses index 1.
  return materials[slot < materials.size() ? slot : materials.size() - 1].Get();
}

}  // namespace lf
