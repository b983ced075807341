/*
 * Turns a decaying shake level into a random offset of the drawn view. Add and the boss's death
 * raise the level through AddLevel; LateUpdate lowers it each frame and draws the offset from what
 * is left. The reduced-motion setting is cached, so OnSettingsChanged has to refresh it.
 */
#include "game/feedback/CameraShake.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"
#include "game/core/PlayerSettings.h"
#include "game/core/SettingsChangedEvent.h"

namespace lf {

void CameraShake::VisitFields(FieldVisitor& v) {
  Field(v, "maxOffset", maxOffset);
  Field(v, "recovery", recovery);
  Field(v, "bossDeathShake", bossDeathShake);
}

void CameraShake::Awake() {
  _camera = gameObject().GetComponent<Camera>();
  if (!_camera) Log::Warning("CameraShake: \"%s\" has no Camera; nothing shakes", gameObject().Path().c_str());
  Own(EventManager::AddListener<BossDeathEvent, &CameraShake::OnBossDeath>(this));
  Own(EventManager::AddListener<SettingsChangedEvent, &CameraShake::OnSettingsChanged>(this));
  _reducedMotion = PlayerSettings::ReducedMotion();
}

void CameraShake::OnDestroy() {
  if (_camera) _camera->SetRenderOffset(Vec3(0.0f));
}

void CameraShake::OnEnable() { EnabledList<CameraShake>::Add(this); }
void CameraShake::OnDisable() { EnabledList<CameraShake>::Remove(this); }
CameraShake::~CameraShake() { EnabledList<CameraShake>::Remove(this); }

void CameraShake::OnSettingsChanged(GameEvent&) {
  _reducedMotion = PlayerSettings::ReducedMotion();
  // AddLevel only refuses new shakes, so one already running has to be cut here.
  if (_reducedMotion) _level = 0.0f;
}

void CameraShake::Add(const Scene& scene, float level) {
  if (CameraShake* shake = scene.One<CameraShake>()) shake->AddLevel(level);
}

void CameraShake::AddLevel(float level) {
  if (_reducedMotion) return;
  _level = std::clamp(_level + level, 0.0f, 1.0f);
}

float CameraShake::NextJitter() {
  _jitter = _jitter * 1664525u + 1013904223u;
  // The top 24 bits divided by 2^23 give 0 to just under 2, hence -1 to just under 1.
  return static_cast<float>(_jitter >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

void CameraShake::LateUpdate() {
  _level = std::max(0.0f, _level - recovery * Time::UnscaledDeltaTime());
  // Squaring keeps small levels small: with maxOffset 0.35, level 1 reaches 0.35 units and level
  // 0.5 only 0.0875.
  float reach = maxOffset * _level * _level;
  _offset = _level > 0.0f ? Vec3(NextJitter(), NextJitter(), 0.0f) * reach : Vec3(0.0f);
  // Rotated so that the jitter runs along the camera's own axes, whichever way it faces.
  if (_camera) _camera->SetRenderOffset(_camera->transform().Rotation() * _offset);
}

}  // namespace lf
