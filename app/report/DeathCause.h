#pragma once
// DeathCause: what a player could have seen of the thing that ended a run. It keeps, for every
// enemy shot and kill zone in the scene, the frames of the last second in which it stood inside
// the main camera's view; at a death it names the nearest one to the character (the shot that
// hit, or the zone it ran into) and how long that one was in view before the lose panel.
//
//   Watch(scene)   after every frame: who is in view now; forgets what has gone.
//   Blame(kind)    during the death's broadcasts, while the killing shot still exists.
#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include "engine/scene/Object.h"

namespace lf {

class Camera;
class GameObject;
class Scene;

class DeathCause {
 public:
  enum class Kind { Shot, Zone };
  struct Verdict {
    std::string what;       // the template's name of the shot or zone; empty when none is near
    float secondsInView = 0.0f;  // of the last second
  };

  // How far back a player's look counts.
  static constexpr float kWindow = 1.0f;

  void Watch(Scene& scene);
  Verdict Blame(Kind kind) const;

 private:
  struct Seen {
    std::deque<std::pair<double, float>> inView;  // (time, frame length) of frames in view
    uint64_t lastWatch = 0;
  };
  static uint64_t KeyOf(ObjectId id) { return (static_cast<uint64_t>(id.index) << 32) | id.generation; }
  static bool Watched(const GameObject& object, Kind kind);
  void Visit(GameObject& object, const Camera* camera, float dt);
  float SecondsInView(const Seen& seen) const;

  Scene* scene_ = nullptr;
  uint64_t watches_ = 0;
  double now_ = 0.0;
  std::map<uint64_t, Seen> seen_;
};

}  // namespace lf
