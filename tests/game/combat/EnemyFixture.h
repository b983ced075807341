#pragma once
// An enemy on the shooting range: an enemy template made in code with every part the death
// sequence touches (health with its label, hitbox, gun, a ragdoll bone), the enemy manager,
// the player's stat announcements, and recorders of the enemy events.
//
//   Enemy (root)  EnemyController, EnemyHealthManager, EnemyBulletShooter, EnemyEffectController
//     Hitbox      kEnemy layer, a 1-unit box (two boxes side by side when asked), EnemyHitBox
//     Label       RichTextLabel, HealthIndicatorController
//     Bone        kinematic Rigidbody with a small box on kRagdoll
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/RichTextLabel.h"
#include "game/combat/EnemyBulletShooter.h"
#include "game/combat/EnemyController.h"
#include "game/combat/EnemyEffectController.h"
#include "game/combat/EnemyHealthManager.h"
#include "game/combat/EnemyHitBox.h"
#include "game/combat/EnemyManager.h"
#include "game/combat/HealthIndicatorController.h"
#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"
#include "support/Heard.h"
#include "tests/game/combat/CombatFixture.h"

namespace lf::test {

inline constexpr int kRagdoll = 7;  // not on any bullet's interaction layers

struct Kill {
  ObjectRef hitbox;
  int cost;
};
inline Kill ReadKill(const EnemyKilledEvent& e) { return {e.Transform, e.Cost}; }
// Every kill broadcast while it lives.
struct KillLog : Heard<EnemyKilledEvent, Kill> {
  KillLog() : Heard(ReadKill) {}
};

struct EnemyOptions {
  int startHealth = 3;
  float bountyMultiplier = 1.0f;
  float damageMultiplier = 1.0f;
  int gunDamage = 4;  // the template's, replaced by the initialisation
  bool twoShapes = false;
};

class EnemyFixture : public CombatFixture {
 protected:
  // The parts of one enemy in the scene.
  struct Enemy {
    GameObject* root = nullptr;
    EnemyController* controller = nullptr;
    EnemyHealthManager* health = nullptr;
    EnemyBulletShooter* gun = nullptr;
    GameObject* hitbox = nullptr;
    GameObject* label = nullptr;
    Rigidbody* bone = nullptr;

    std::string LabelText() const { return label->GetComponent<RichTextLabel>()->Text(); }
  };

  TemplateRef EnemyTemplate(const EnemyOptions& o = {}) {
    TemplateRef ref = MakeTemplate("Enemy");
    GameObject* root = ref.Get();
    auto* controller = root->AddComponent<EnemyController>();
    auto* health = root->AddComponent<EnemyHealthManager>();
    auto* gun = root->AddComponent<EnemyBulletShooter>();
    auto* effect = root->AddComponent<EnemyEffectController>();

    GameObject* hitbox = root->AddChild("Hitbox");
    hitbox->SetLayer(kEnemy);
    hitbox->transform().SetLocalPosition(Vec3(0, 1, 0));
    AddShape(hitbox, Vec3(1.0f), o.twoShapes ? Vec3(-0.5f, 0, 0) : Vec3(0.0f));
    if (o.twoShapes) AddShape(hitbox, Vec3(1.0f), Vec3(0.5f, 0, 0));
    hitbox->AddComponent<EnemyHitBox>()->healthManager = health;

    GameObject* label = root->AddChild("Label");
    auto* text = label->AddComponent<RichTextLabel>();
    auto* indicator = label->AddComponent<HealthIndicatorController>();
    indicator->healthText = text;

    GameObject* bone = root->AddChild("Bone");
    bone->SetLayer(kRagdoll);
    bone->transform().SetLocalPosition(Vec3(0, 1, 0));
    AddShape(bone, Vec3(0.3f));
    auto* body = bone->AddComponent<Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;

    health->health = o.startHealth;
    health->indicatorController = indicator;
    gun->bulletDamage = o.gunDamage;
    gun->damageMultiplier = o.damageMultiplier;
    effect->rigidbodies = {Ref<Rigidbody>(body)};
    controller->enemyHealthManager = health;
    controller->enemyShooter = gun;
    controller->enemyEffectController = effect;
    controller->enemyHitbox = hitbox;
    controller->bountyMultiplier = o.bountyMultiplier;
    return ref;
  }

  Enemy Spawn(const TemplateRef& templ, Vec3 at = Vec3(0.0f)) {
    Enemy e;
    e.root = engine.scene().Instantiate(*templ, at, kIdentity);
    e.controller = e.root->GetComponent<EnemyController>();
    e.health = e.root->GetComponent<EnemyHealthManager>();
    e.gun = e.root->GetComponent<EnemyBulletShooter>();
    e.hitbox = e.root->Child(0);
    e.label = e.root->Child(1);
    e.bone = e.root->Child(2)->GetComponent<Rigidbody>();
    return e;
  }
  Enemy Spawn(const EnemyOptions& o = {}, Vec3 at = Vec3(0.0f)) { return Spawn(EnemyTemplate(o), at); }

  EnemyManager* Manager() {
    manager = engine.scene().CreateObject("Enemy Manager")->AddComponent<EnemyManager>();
    return manager;
  }
  // What the player's components announce before the first frame.
  static void AnnounceStats(int damage, int maxArmor, float speed = 0.0f) {
    GameEventsHandler& events = GameEventsHandler::Get();
    events.PlayerDamageChangeEvent.Damage = damage;
    EventManager::Broadcast(events.PlayerDamageChangeEvent);
    events.PlayerMaxArmorChangeEvent.MaxArmor = maxArmor;
    EventManager::Broadcast(events.PlayerMaxArmorChangeEvent);
    events.LevelSpeedChangeEvent.Speed = speed;
    EventManager::Broadcast(events.LevelSpeedChangeEvent);
  }

  static BoxCollider* AddShape(GameObject* o, Vec3 size, Vec3 center = Vec3(0.0f)) {
    auto box = std::make_unique<BoxCollider>();
    box->size = size;
    box->center = center;
    return static_cast<BoxCollider*>(o->AddComponent(std::move(box)));
  }

  EnemyManager* manager = nullptr;
};

}  // namespace lf::test
