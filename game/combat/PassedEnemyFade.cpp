/*
 * Maps the object's world z to an opacity each frame for the renderers collected in Awake; one
 * added later is not faded.
 */
#include "game/combat/PassedEnemyFade.h"

#include <algorithm>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"

namespace lf {

void PassedEnemyFade::VisitFields(FieldVisitor& v) {
  Field(v, "behindZ", behindZ);
  Field(v, "fadeDistance", fadeDistance);
  Field(v, "fadedOpacity", fadedOpacity);
}

void PassedEnemyFade::Awake() {
  std::vector<MeshRenderer*, SceneAllocator<MeshRenderer*>> renderers;
  gameObject().GetComponentsInChildren(renderers, /*includeInactive=*/true);
  _renderers.reserve(renderers.size());
  for (MeshRenderer* r : renderers) _renderers.emplace_back(r);
}

float PassedEnemyFade::OpacityAt(float z) const {
  float behind = behindZ - z;
  if (behind <= 0.0f) return 1.0f;
  // With the default fields, z -0.75 is half the fade distance: 1 - 0.75 x 0.5 = 0.625. A zero
  // distance skips the division and fades fully at once.
  float share = fadeDistance > 0.0f ? std::min(behind / fadeDistance, 1.0f) : 1.0f;
  return 1.0f + (fadedOpacity - 1.0f) * share;
}

void PassedEnemyFade::Update() {
  float opacity = OpacityAt(transform().Position().z);
  // Ahead of the line this is exactly 1, the initial _shown, so renderers stay untouched until it
  // is crossed.
  if (opacity == _shown) return;
  _shown = opacity;
  for (const Ref<MeshRenderer>& ref : _renderers)
    if (MeshRenderer* r = ref.Get()) r->SetOpacity(opacity);
}

}  // namespace lf
