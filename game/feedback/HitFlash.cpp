/*
 * Notices damage by comparing the enemy's health with last frame's, then shows the loss as a
 * number and swaps the flash material onto the renderers. Flash saves the materials it replaces
 * and EndFlash puts them back, on timeout or destruction. _flashed counts the saved entries in
 * use; 0 means no swap is in place.
 */
#include "game/feedback/HitFlash.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/math/Saturating.h"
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
  gameObject().GetComponentsInChildren(_renderers);
  _saved.resize(_renderers.size());
  for (size_t i = 0; i < _renderers.size(); ++i) _saved[i].materials.reserve(_renderers[i]->materials.size());
  // Only the capacity is wanted here; Flash collects the renderers afresh.
  _renderers.clear();
}

void HitFlash::LateUpdate() {
  if (_left > 0.0f) {
    _left -= Time::UnscaledDeltaTime();
    if (_left <= 0.0f) EndFlash();
  }
  if (!_health) return;
  const int health = _health->Health();
  // _wasDead is the previous frame's state, so the killing hit still shows its number and later
  // losses do not. Hits within one frame merge: 10 to 7 shows 3.
  if (health < _lastHealth && !_wasDead) {
    DamageNumbers::Show(scene(), transform().Position() + Vec3(0.0f, numberHeight, 0.0f), SubtractSaturated(_lastHealth, health));
    Flash();
  }
  _lastHealth = health;
  _wasDead = _health->IsDead();
}

void HitFlash::OnDestroy() { EndFlash(); }

// The lists are kept between flashes and the materials copied in place, so a hit allocates
// nothing: Start sized them.
void HitFlash::Flash() {
  _left = seconds;
  // Saving again during a flash would store the flash material as the original.
  if (_flashed > 0 || !flashMaterial) return;  // flashing already: it just lasts longer
  _renderers.clear();
  gameObject().GetComponentsInChildren(_renderers);
  if (_saved.size() < _renderers.size()) _saved.resize(_renderers.size());
  for (size_t i = 0; i < _renderers.size(); ++i) {
    MeshRenderer* r = _renderers[i];
    _saved[i].renderer = r;
    _saved[i].materials.assign(r->materials.begin(), r->materials.end());
    std::fill(r->materials.begin(), r->materials.end(), flashMaterial);
  }
  _flashed = _renderers.size();
}

void HitFlash::EndFlash() {
  _left = 0.0f;
  // A renderer that is gone by now is skipped; entries from _flashed on are not part of this
  // flash.
  for (size_t i = 0; i < _flashed; ++i)
    if (MeshRenderer* r = _saved[i].renderer.Get()) r->materials.assign(_saved[i].materials.begin(), _saved[i].materials.end());
  _flashed = 0;
}

}  // namespace lf
