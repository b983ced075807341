#pragma once
// PhysicsTestScene: an Engine with a PhysicsWorld, a scene made by a recipe, and helpers to
// place colliders and to log the trigger calls they receive.
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace lf::test {

inline constexpr float kDt = 1.0f / 60.0f;

// Writes "<own object> enter <other collider's object>" (or exit) into a shared log.
class TriggerLog : public Component {
  LF_COMPONENT(TriggerLog)
 public:
  explicit TriggerLog(std::vector<std::string>* log = nullptr) : log_(log) {}
  void OnTriggerEnter(Collider& other) override { Note("enter", other); }
  void OnTriggerExit(Collider& other) override { Note("exit", other); }

 private:
  void Note(const char* what, Collider& other) {
    if (log_) log_->push_back(gameObject().Name() + " " + what + " " + other.gameObject().Name());
  }
  std::vector<std::string>* log_;
};

class PhysicsTestScene {
 public:
  PhysicsTestScene() {
    Time::Reset();
    engine.AddSystem(&world);
  }
  ~PhysicsTestScene() { engine.scene().Unload(); }

  void Load(Scene::Recipe recipe) { engine.scene().Load(std::move(recipe)); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(kDt);
  }
  Scene& scene() { return engine.scene(); }
  GameObject* Find(std::string_view path) { return engine.scene().Find(path); }

  // The log of every TriggerLog made by Logged(), emptied.
  std::vector<std::string> TakeLog() { return std::exchange(log, {}); }

  // An object at `position` on `layer` with a TriggerLog.
  GameObject* Logged(Scene& s, std::string name, Vec3 position, int layer = 0, GameObject* parent = nullptr) {
    GameObject* o = s.CreateObject(std::move(name), parent);
    o->transform().SetPosition(position);
    o->SetLayer(layer);
    o->AddComponent<TriggerLog>(&log);
    return o;
  }

  PhysicsWorld world;  // made first, so it outlives the scene's colliders
  Engine engine;
  std::vector<std::string> log;
};

inline BoxCollider* AddBox(GameObject* o, Vec3 size, bool trigger = false) {
  auto* c = o->AddComponent<BoxCollider>();
  c->size = size;
  c->isTrigger = trigger;
  return c;
}

inline SphereCollider* AddSphere(GameObject* o, float radius, bool trigger = false) {
  auto* c = o->AddComponent<SphereCollider>();
  c->radius = radius;
  c->isTrigger = trigger;
  return c;
}

// A new object at `position` on `layer` with a box.
inline GameObject* BoxObject(Scene& s, std::string name, Vec3 position, Vec3 size, int layer = 0,
                             GameObject* parent = nullptr) {
  GameObject* o = s.CreateObject(std::move(name), parent);
  o->transform().SetPosition(position);
  o->SetLayer(layer);
  AddBox(o, size);
  return o;
}

}  // namespace lf::test
