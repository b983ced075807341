#pragma once
// HitFlash: an enemy's or a boss's answer to a hit: its meshes flash in `flashMaterial` for a
// moment, and the damage pops up over it (DamageNumbers). It watches the health manager on its
// object and changes nothing of it: a hit is a drop in health since the last frame.
//
//   Start      finds the health manager on its object, and sizes its lists for the meshes
//              below it, so that a hit allocates nothing.
//   LateUpdate flashes on a drop while alive, and ends a flash after `seconds` (real time).
//   OnDestroy  gives the meshes their own materials back.
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace lf {

class EnemyHealthManager;

class HitFlash : public Component {
  LF_COMPONENT(HitFlash)
 public:
  AssetRef<Material> flashMaterial;
  float seconds = 0.08f;
  float numberHeight = 2.2f;  // units above the object's origin where the damage shows

  void VisitFields(FieldVisitor& v) override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

  bool Flashing() const { return _left > 0.0f; }

 private:
  void Flash();
  void EndFlash();

  struct Saved {
    Ref<MeshRenderer> renderer;
    MeshRenderer::MaterialList materials;
  };
  EnemyHealthManager* _health = nullptr;
  int _lastHealth = 0;
  bool _wasDead = false;  // hits on a body already dead show nothing
  float _left = 0.0f;
  std::vector<Saved, SceneAllocator<Saved>> _saved;  // the first _flashed hold what the flash replaced
  size_t _flashed = 0;
  std::vector<MeshRenderer*, SceneAllocator<MeshRenderer*>> _renderers;
};

}  // namespace lf
