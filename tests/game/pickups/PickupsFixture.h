#pragma once
// Builds a small stage around the pickup and zone triggers: a physics world, pickups built as
// the content builds them (a parent holding a trigger child), shapes of the player that the
// test moves in and out, and a log of every broadcast with its payload. Frames run at 1/4 s,
// which float time sums exactly.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Engine.h"
#include "engine/time/Time.h"
#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"

namespace lf::test {

// Every broadcast as "EventName" or "EventName Field=value ...", in order.
class BroadcastLog final : public EventManager::Observer, private EventPayloadVisitor {
 public:
  BroadcastLog() = default;
  BroadcastLog(const BroadcastLog&) = delete;
  BroadcastLog& operator=(const BroadcastLog&) = delete;

  void OnBroadcast(const GameEvent& evt) override {
    line_ = evt.EventName();
    evt.VisitPayload(*this);
    lines.push_back(line_);
  }
  // The lines naming `eventName`.
  std::vector<std::string> Of(const std::string& eventName) const {
    std::vector<std::string> out;
    for (const std::string& l : lines)
      if (l.substr(0, l.find(' ')) == eventName) out.push_back(l);
    return out;
  }

  std::vector<std::string> lines;

 private:
  void Visit(const char* name, bool value) override { Add(name, value ? "true" : "false"); }
  void Visit(const char* name, int value) override { Add(name, std::to_string(value)); }
  void Visit(const char* name, float value) override { Add(name, std::to_string(value)); }
  void VisitRef(const char* name, ObjectId) override { Add(name, "ref"); }
  void VisitEnum(const char* name, int value, std::span<const char* const> names) override {
    Add(name, names[static_cast<size_t>(value)]);
  }
  void Add(const char* name, const std::string& value) { line_ += std::string(" ") + name + "=" + value; }

  std::string line_;
};

inline constexpr Vec3 kAwayFromTriggers{0.0f, 0.0f, -50.0f};

inline BoxCollider* AddBox(GameObject* o, Vec3 size, bool trigger) {
  auto box = std::make_unique<BoxCollider>();
  box->size = size;
  box->isTrigger = trigger;
  return static_cast<BoxCollider*>(o->AddComponent(std::move(box)));
}

// A pickup or zone at the origin: `name` holds the child "Trigger" with a trigger volume
// and a T. Returns the T.
template <class T>
T* AddTrigger(Scene& s, const std::string& name) {
  GameObject* trigger = s.CreateObject(name)->AddChild("Trigger");
  AddBox(trigger, Vec3(1.0f), true);
  return trigger->AddComponent<T>();
}

// A solid shape of the player, away from every trigger until moved.
inline GameObject* AddPlayerShape(Scene& s, const std::string& name) {
  GameObject* shape = s.CreateObject(name);
  shape->transform().SetPosition(kAwayFromTriggers);
  AddBox(shape, Vec3(0.5f), false);
  return shape;
}

class PickupsFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 0.25f;
  static constexpr Vec3 kAway = kAwayFromTriggers;

  // Before the tests' own members, whose listeners subscribe as they are made.
  PickupsFixture() {
    logging = EventManager::AddObserver(log);
    engine.AddSystem(&world);
  }
  void TearDown() override {
    engine.scene().Unload();
    Time::Reset();
  }

  void Load(Scene::Recipe recipe) { engine.scene().Load(std::move(recipe)); }

  GameObject* Find(const std::string& path) { return engine.scene().Find(path); }
  void MoveTo(const std::string& path, Vec3 position) { Find(path)->transform().SetPosition(position); }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(kDt);
  }
  GameEventsHandler& Events() { return GameEventsHandler::Get(); }

  PhysicsWorld world;  // made before the scene, so it outlives the scene's colliders
  Engine engine;
  BroadcastLog log;
  Connection logging;
};

}  // namespace lf::test
