#include "game/feedback/HitFlash.h"

#include "engine/log/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/combat/EnemyHealthManager.h"
#include "game/feedback/DamageNumbers.h"

namespace lf {

void HitFlash::VisitFields(FieldVisitor& v) {
  Field(v, "flashMaterial", flashMaterial);
  Field(v, "seconds", seconds);
  Field(v, "numberHeight", numberHeight);
}

void HitFlash::Start() {
  _health = gameObject().GetComponent<EnemyHealthManager>();
  if (!_health) Log::Warning("HitFlash: \"%s\" has no EnemyHealthManager; it never flashes", gameObject().Path().c_str());
  if (_health) _lastHealth = _health->Health();
}

void HitFlash::LateUpdate() {
  if (_left > 0.0f) {
    _left -= Time::UnscaledDeltaTime();
    if (_left <= 0.0f) EndFlash();
  }
  if (!_health) return;
  const int health = _health->Health();
  if (health < _lastHealth && !_wasDead) {
    DamageNumbers::Show(transform().Position() + Vec3(0.0f, numberHeight, 0.0f), _lastHealth - health);
    Flash();
  }
  _lastHealth = health;
  _wasDead = _health->IsDead();
}

void HitFlash::OnDestroy() { EndFlash(); }

void HitFlash::Flash() {
  _left = seconds;
  if (!_saved.empty() || !flashMaterial) return;  // flashing already: it just lasts longer
  std::vector<MeshRenderer*> renderers;
  gameObject().GetComponentsInChildren(renderers);
  for (MeshRenderer* r : renderers) {
    _saved.push_back({r, r->GetMaterials()});
    r->SetMaterials(std::vector<AssetRef<Material>>(r->materials.size(), flashMaterial));
  }
}

void HitFlash::EndFlash() {
  _left = 0.0f;
  for (Saved& s : _saved)
    if (MeshRenderer* r = s.renderer.Get()) r->SetMaterials(std::move(s.materials));
  _saved.clear();
}

}  // namespace lf
