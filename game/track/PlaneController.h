#pragma once
// PlaneController: puts the road surface (slot 1) and border (slot 0) materials of the current
// ambience on the road plane's renderer.
#include <vector>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace lf {

class MeshRenderer;
class AmbienceChangeEvent;

class PlaneController : public Component {
  LF_COMPONENT(PlaneController)
 public:
  std::vector<AssetRef<Material>> roadMaterials;    // by ambience, into slot 1
  std::vector<AssetRef<Material>> borderMaterials;  // by ambience, into slot 0

  void VisitFields(FieldVisitor& v) override {
    Field(v, "roadMaterials", roadMaterials);
    Field(v, "borderMaterials", borderMaterials);
  }

  void Awake() override;
  void OnAmbienceChange(AmbienceChangeEvent& obj);
  void ChangeMaterials();

 private:
  Ref<MeshRenderer> _renderer;
};

}  // namespace lf
