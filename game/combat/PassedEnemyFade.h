#pragma once
// PassedEnemyFade: fades an enemy that got past the player, so that it never hides the player
// as it comes on toward the camera. Every mesh on its object and below it loses opacity over
// `fadeDistance` units once the object is nearer the camera than `behindZ`, down to
// `fadedOpacity`; ahead of the line it is drawn as it is.
//
//   Awake   collects the mesh renderers (hidden ones too: a gun shown later fades with them).
//   Update  sets their opacity from where the object stands.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace lf {

class MeshRenderer;

class PassedEnemyFade : public Component {
  LF_COMPONENT(PassedEnemyFade)
 public:
  float behindZ = 0.0f;        // world z of the player's line
  float fadeDistance = 1.5f;   // units behind the line to fade over
  float fadedOpacity = 0.25f;  // what is left of it once faded

  void VisitFields(FieldVisitor& v) override;

  void Awake() override;
  void Update() override;

  // The opacity its meshes get at world z `z`.
  float OpacityAt(float z) const;

 private:
  std::vector<Ref<MeshRenderer>, SceneAllocator<Ref<MeshRenderer>>> _renderers;  // made as the enemy spawns
  float _shown = 1.0f;
};

}  // namespace lf
