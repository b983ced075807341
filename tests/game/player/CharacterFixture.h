#pragma once
// Builds the player's body in a small scene: the guy and the girl with their armor pieces,
// the health label, and the health, armor and hitbox object; helpers record what the bus
// hears and say which pieces are shown. Frames run at 60 Hz.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Engine.h"
#include "engine/time/Time.h"
#include "engine/ui/RichTextLabel.h"
#include "game/combat/HealthIndicatorController.h"
#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"
#include "game/player/PlayerArmorManager.h"
#include "game/player/PlayerHealthManager.h"
#include "game/player/PlayerHitbox.h"
#include "support/ProcessState.h"

namespace lf::test {

// Every broadcast of one event class while it lives, each kept as one number of its payload
// (0 for events without one).
template <class E>
class Heard {
 public:
  explicit Heard(std::function<int(const E&)> value = [](const E&) { return 0; }) : value_(std::move(value)) {
    EventManager::AddListener<E>(this, &Heard::On);
  }
  ~Heard() { EventManager::RemoveListener<E>(this, &Heard::On); }
  Heard(const Heard&) = delete;
  Heard& operator=(const Heard&) = delete;

  void On(E& e) {
    values.push_back(value_(e));
    if (onHeard) onHeard();
  }
  size_t Count() const { return values.size(); }

  std::vector<int> values;
  std::function<void()> onHeard;  // runs inside the broadcast

 private:
  std::function<int(const E&)> value_;
};

class CharacterFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;
  static constexpr int kPieces = 4;

  // Before the tests' own members, whose recorders subscribe as they are made.
  CharacterFixture() {
    ResetProcessState();
    engine.AddSystem(&world);
  }
  void TearDown() override {
    engine.scene().Unload();
    Time::Reset();
  }

  // One load, so every Awake runs after every component is made; `more` adds to the scene.
  void Load(std::function<void(Scene&)> more = {}) {
    engine.scene().Load([this, more](Scene& s) {
      BuildBody(s);
      if (more) more(s);
    });
  }

  // The two models under the player, each with kPieces hidden armor pieces (the girl with
  // `extraGirlPieces` more), and the health label.
  void BuildBody(Scene& s) {
    player = s.CreateObject("Player");
    guy = player->AddChild("Guy");
    girl = player->AddChild("Girl");
    guyPieces.clear();
    girlPieces.clear();
    for (int i = 0; i < kPieces; ++i) guyPieces.push_back(Piece(guy, i));
    for (int i = 0; i < kPieces + extraGirlPieces; ++i) girlPieces.push_back(Piece(girl, i));
    GameObject* labelObject = s.CreateObject("Health Label");
    label = labelObject->AddComponent<RichTextLabel>();
    indicator = labelObject->AddComponent<HealthIndicatorController>();
    indicator->healthText = label;
  }

  // The health object: armor display, health manager and hitbox, created in that order.
  void AddHealth() {
    GameObject* o = player->AddChild("Health");
    armor = o->AddComponent<PlayerArmorManager>();
    armor->malArmorPieces = guyPieces;
    armor->femArmorPieces = girlPieces;
    health = o->AddComponent<PlayerHealthManager>();
    health->healthIndicator = indicator;
    health->armorManager = armor;
    hitbox = o->AddComponent<PlayerHitbox>();
  }

  // Which pieces are shown, as "1100" for pieces 0 and 1 of four.
  static std::string Shown(const std::vector<ObjectRef>& pieces) {
    std::string out;
    for (const ObjectRef& p : pieces) out += p->ActiveSelf() ? '1' : '0';
    return out;
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(kDt);
  }
  GameEventsHandler& Events() { return GameEventsHandler::Get(); }

  int extraGirlPieces = 0;
  GameObject* player = nullptr;
  GameObject* guy = nullptr;
  GameObject* girl = nullptr;
  std::vector<ObjectRef> guyPieces, girlPieces;
  RichTextLabel* label = nullptr;
  HealthIndicatorController* indicator = nullptr;
  PlayerArmorManager* armor = nullptr;
  PlayerHealthManager* health = nullptr;
  PlayerHitbox* hitbox = nullptr;

  PhysicsWorld world;  // made before the scene, so it outlives the scene's bodies
  Engine engine;

 private:
  static ObjectRef Piece(GameObject* model, int i) {
    GameObject* piece = model->AddChild("Armor " + std::to_string(i));
    piece->SetActive(false);
    return piece;
  }
};

}  // namespace lf::test
