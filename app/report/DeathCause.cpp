#include "app/report/DeathCause.h"

#include <cmath>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "game/SceneLook.h"

namespace lf {
namespace {

// A shot this far from the character when it hurts is the one that hit (a shell's burst
// reaches about two units).
constexpr float kShotReach = 3.5f;
constexpr float kZoneReach = 6.0f;

bool InView(const Camera& camera, Vec3 world) {
  Vec3 v = camera.WorldToViewportPoint(world);
  return v.z > camera.nearClipPlane && v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f;
}

const GameObject* PlayerOf(const Scene& scene) {
  for (size_t i = 0; i < scene.RootCount(); ++i)
    if (SceneLook::KindOf(*scene.Root(i)) == SceneLook::Kind::Player) return scene.Root(i);
  return nullptr;
}

// From the character's upright body (about its hit box's axis), standing at `feet`; a shot that
// hit lies on its surface, one fired beside it further off.
float DistanceToBody(Vec3 point, Vec3 feet) {
  float y = std::fmin(std::fmax(point.y, feet.y + 0.4f), feet.y + 1.3f);
  return std::hypot(point.x - feet.x, point.y - y, point.z - feet.z);
}

}  // namespace

// An enemy's shot flies toward the player (-z); the player's own fly away from it.
bool DeathCause::Watched(const GameObject& object, Kind kind) {
  SceneLook::Kind k = SceneLook::KindOf(object);
  if (kind == Kind::Zone) return k == SceneLook::Kind::KillZone;
  return (k == SceneLook::Kind::Shot || k == SceneLook::Kind::Shell) && object.transform().Forward().z < 0.0f;
}

void DeathCause::Watch(Scene& scene) {
  scene_ = &scene;
  ++watches_;
  now_ = Time::TimeSinceStart();
  const Camera* camera = Camera::Main(&scene);
  for (size_t i = 0; i < scene.RootCount(); ++i) Visit(*scene.Root(i), camera, Time::DeltaTime());
  for (auto it = seen_.begin(); it != seen_.end();) {
    if (it->second.lastWatch != watches_)
      it = seen_.erase(it);
    else
      ++it;
  }
}

void DeathCause::Visit(GameObject& object, const Camera* camera, float dt) {
  if (!object.ActiveInHierarchy() || object.IsDestroyPending()) return;
  if (Watched(object, Kind::Shot) || Watched(object, Kind::Zone)) {
    Seen& seen = seen_[KeyOf(object.Id())];
    seen.lastWatch = watches_;
    if (camera && dt > 0.0f && InView(*camera, object.transform().Position())) seen.inView.emplace_back(now_, dt);
    while (!seen.inView.empty() && seen.inView.front().first <= now_ - kWindow) seen.inView.pop_front();
    return;
  }
  for (size_t i = 0; i < object.ChildCount(); ++i) Visit(*object.Child(i), camera, dt);
}

float DeathCause::SecondsInView(const Seen& seen) const {
  float seconds = 0.0f;
  for (const auto& [time, dt] : seen.inView)
    if (time > now_ - kWindow) seconds += dt;
  return std::fmin(seconds, kWindow);
}

// The watched thing nearest the character; what the last frames showed of it.
DeathCause::Verdict DeathCause::Blame(Kind kind) const {
  Verdict verdict;
  const GameObject* player = scene_ ? PlayerOf(*scene_) : nullptr;
  if (!player) return verdict;
  Vec3 at = player->transform().Position();
  float best = kind == Kind::Shot ? kShotReach : kZoneReach;
  const GameObject* culprit = nullptr;
  std::vector<const GameObject*> stack;
  for (size_t i = 0; i < scene_->RootCount(); ++i) stack.push_back(scene_->Root(i));
  while (!stack.empty()) {
    const GameObject* o = stack.back();
    stack.pop_back();
    if (!o->ActiveInHierarchy()) continue;
    if (Watched(*o, kind)) {
      float d = DistanceToBody(o->transform().Position(), at);
      if (d < best) best = d, culprit = o;
      continue;
    }
    for (size_t i = 0; i < o->ChildCount(); ++i) stack.push_back(o->Child(i));
  }
  if (!culprit) return verdict;
  verdict.what = culprit->Name();
  auto it = seen_.find(KeyOf(culprit->Id()));
  if (it != seen_.end()) verdict.secondsInView = SecondsInView(it->second);
  return verdict;
}

}  // namespace lf
