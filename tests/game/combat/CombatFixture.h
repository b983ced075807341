#pragma once
// Builds a small shooting range around the combat components: a physics world, bullet and
// effect templates made in code, targets (boxes with a damage log as their receiver) placed
// by the test, and helpers that fire a bullet the way a gun does.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/math/MathUtil.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Engine.h"
#include "engine/time/Time.h"
#include "game/combat/BallisticExplosiveBulletController.h"
#include "game/combat/BulletController.h"
#include "game/combat/ExplosiveBulletController.h"
#include "game/combat/IHitbox.h"
#include "game/core/VarSaver.h"

namespace lf::test {

inline constexpr int kScenery = 6;
inline constexpr int kEnemy = 2;
inline constexpr int kPlayer = 1;

// A receiver that remembers every damage it took.
class DamageLog : public Component, public IHitbox {
  LF_COMPONENT(DamageLog)
 public:
  void TakeDamage(int damage) override { taken.push_back(damage); }
  std::vector<int> taken;
};

// Writes where its object stood when it was torn down: the bullet's last position.
class LastPosition : public Component {
  LF_COMPONENT(LastPosition)
 public:
  explicit LastPosition(Vec3* out = nullptr) : out_(out) {}
  void OnDestroy() override {
    if (out_) *out_ = transform().Position();
  }

 private:
  Vec3* out_;
};

class CombatFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 0.1f;
  static constexpr float kSpeed = 10.0f;  // one unit per frame; the probes reach 1.5 units
  static constexpr int kDamage = 7;

  CombatFixture() { engine.AddSystem(&world); }

  void SetUp() override {
    maleSpark = MakeTemplate("Male Spark");
    femSpark = MakeTemplate("Female Spark");
    explosion = MakeTemplate("Explosion");
    engine.scene().Load([](Scene&) {});
  }
  void TearDown() override {
    engine.scene().Unload();
    Time::Reset();
  }

  TemplateRef MakeTemplate(const std::string& name) {
    templates.push_back(GameObject::CreateDetached(name));
    return TemplateRef(templates.back().get(), name);
  }

  // A bullet template of kind T; its teardown writes the bullet's last position.
  template <class T = BulletController>
  TemplateRef BulletTemplate() {
    TemplateRef ref = MakeTemplate(T::kTypeName);
    ref->template AddComponent<LastPosition>(&lastPosition);
    T* bullet = ref->template AddComponent<T>();
    bullet->maleHitEffect = maleSpark;
    bullet->femHitEffect = femSpark;
    if constexpr (std::is_base_of_v<ExplosiveBulletController, T>) {
      bullet->explosionEffect = explosion;
      bullet->explosionRadius = 2.0f;
    }
    return ref;
  }

  // As a gun fires: instantiate at the muzzle looking along `forward`, then Initialize at once.
  template <class T = BulletController>
  T* Fire(const TemplateRef& templ, Vec3 position, Vec3 forward, float lifeTime = 5.0f) {
    GameObject* shot = engine.scene().Instantiate(*templ, position, LookRotation(forward));
    T* bullet = shot->GetComponent<T>();
    bullet->Initialize(kSpeed, lifeTime, kDamage, interaction, damageLayers);
    bulletObject = shot;
    return bullet;
  }

  // A box target centred at `centre`, `size` wide, on `layer`, with a receiver unless told not.
  GameObject* Target(const std::string& name, Vec3 centre, int layer = kEnemy, bool receiver = true,
                     Vec3 size = Vec3(1.0f)) {
    GameObject* o = engine.scene().CreateObject(name);
    o->transform().SetPosition(centre);
    o->SetLayer(layer);
    AddBox(o, size);
    if (receiver) o->AddComponent<DamageLog>();
    return o;
  }
  // A collider reads its shape when it is enabled, which adding to a live object does at once.
  static BoxCollider* AddBox(GameObject* o, Vec3 size, Vec3 center = Vec3(0.0f), bool trigger = false) {
    auto box = std::make_unique<BoxCollider>();
    box->size = size;
    box->center = center;
    box->isTrigger = trigger;
    return static_cast<BoxCollider*>(o->AddComponent(std::move(box)));
  }
  static std::vector<int> Taken(const GameObject* target) { return target->GetComponent<DamageLog>()->taken; }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(kDt);
  }
  bool BulletAlive() const { return static_cast<bool>(bulletObject); }
  // Scene roots named `name` (instantiated effects keep their template's name).
  GameObject* FindRoot(const std::string& name) { return engine.scene().Find(name); }

  LayerMask interaction = LayerMask::Of(kEnemy) | LayerMask::Of(kScenery) | LayerMask::Of(kPlayer);
  LayerMask damageLayers = LayerMask::Of(kEnemy) | LayerMask::Of(kPlayer);
  std::vector<std::unique_ptr<GameObject>> templates;
  TemplateRef maleSpark, femSpark, explosion;
  Vec3 lastPosition{-99.0f};
  ObjectRef bulletObject;

  PhysicsWorld world;  // outlives the scene's colliders
  Engine engine;
};

}  // namespace lf::test
