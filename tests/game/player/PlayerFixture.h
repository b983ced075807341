#pragma once
// Builds a small stage around the player's components: a physics world, a headless pointer
// the test drives in screen pixels, a main camera, and helpers that add the player's pieces
// and record what they announce. Frames run at 60 Hz.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/time/Time.h"
#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"
#include "support/Heard.h"

namespace lf::test {

// What a recorder keeps of each broadcast (the events themselves are not copyable).
inline ObjectRef Payload(const PlayerTargetChangeEvent& e) { return e.Target; }
struct DamageChange {
  int Damage;
  int UpgradeLevel;
};
inline DamageChange Payload(const PlayerDamageChangeEvent& e) { return {e.Damage, e.UpgradeLevel}; }

class PlayerFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  // Before the tests' own members, whose recorders subscribe as they are made.
  PlayerFixture() {
    // A power-of-two width keeps whole-pixel viewport positions exact.
    Screen::SetSize(512, 1024);
    engine.AddSystem(&input);
    engine.AddSystem(&world);
  }
  void TearDown() override {
    engine.scene().Unload();
    Time::Reset();
    Screen::Reset();
  }

  // Builds the scene in one load, so every Awake runs after every component is made.
  void Load(Scene::Recipe recipe) { engine.scene().Load(std::move(recipe)); }

  static GameObject* AddCamera(Scene& s) {
    GameObject* o = s.CreateObject("Main Camera");
    o->AddComponent<Camera>();
    return o;
  }
  static BoxCollider* AddBox(GameObject* o, Vec3 size, bool trigger = false) {
    auto box = std::make_unique<BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return static_cast<BoxCollider*>(o->AddComponent(std::move(box)));
  }

  // Pointer actions at a horizontal screen position; they show in the next frame.
  void Press(float x) { input.pointer().Inject({PointerAction::Down, {x, 500.0f}}); }
  void MoveTo(float x) { input.pointer().Inject({PointerAction::Move, {x, 500.0f}}); }
  void Release(float x) { input.pointer().Inject({PointerAction::Up, {x, 500.0f}}); }
  // Screen pixels for a viewport x.
  static float Pixels(float viewportX) { return viewportX * static_cast<float>(Screen::Width()); }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(kDt);
  }
  void Broadcast(GameEvent& e) { EventManager::Broadcast(e); }
  GameEventsHandler& Events() { return GameEventsHandler::Get(); }

  Input input;
  PhysicsWorld world;  // made before the scene, so it outlives the scene's colliders
  Engine engine;
};

}  // namespace lf::test
