#pragma once
// MeshRenderer: draws a mesh at its scene object's pose, slot i of the mesh with material i.
// A mesh with more slots than materials draws the extra slots with the last material.
//
// Lifecycle: drawn while enabled and active in the hierarchy (OnEnable lists it for the
// renderer in its scene's Enabled<MeshRenderer>(), OnDisable takes it off). The material list
// and the opacity can change at any time; changes show in the next rendered frame.
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace lf {

class MeshRenderer final : public Component {
  LF_COMPONENT(MeshRenderer)

 public:
  // On the SceneHeap with the renderer, so that spawning one asks the system for nothing.
  using MaterialList = std::vector<AssetRef<Material>, SceneAllocator<AssetRef<Material>>>;

  AssetRef<Mesh> mesh;
  MaterialList materials;

  void VisitFields(FieldVisitor& v) override;
  // Drawn while a designer edits the scene too.
  bool RunsInEditMode() const override { return true; }
  void OnEnable() override;
  void OnDisable() override;
  ~MeshRenderer() override;

  // A copy of the material list; change it and hand it back with SetMaterials.
  MaterialList GetMaterials() const { return materials; }
  void SetMaterials(MaterialList list) { materials = std::move(list); }
  // The material slot `slot` is drawn with, or null when the list is empty.
  Material* MaterialForSlot(size_t slot) const;

  // Multiplies its materials' alpha, clamped to 0..1, for a script that fades the object out
  // (not a designer's field). Below 1 it is drawn see-through, with the translucent surfaces;
  // at 0 not at all.
  void SetOpacity(float opacity);
  float Opacity() const { return opacity_; }

 private:
  float opacity_ = 1.0f;
};

}  // namespace lf
