#pragma once
// Builds the player's body in a small scene: the guy and the girl with their armor pieces,
// the health label, and, as a test asks, the health, armor and hitbox object, the models with
// their animators, the gender button, the gun with six gun models, and the effects with the
// ragdoll bodies. Helpers record what the bus hears and say which pieces are shown. Frames run
// at 60 Hz.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSetup.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/Engine.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/Sprite.h"
#include "game/combat/HealthIndicatorController.h"
#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"
#include "game/player/BulletShooter.h"
#include "game/player/GenderManager.h"
#include "game/player/GunModelManager.h"
#include "game/player/PlayerAnimationController.h"
#include "game/player/PlayerArmorManager.h"
#include "game/player/PlayerEffectController.h"
#include "game/player/PlayerHealthManager.h"
#include "game/player/PlayerHitbox.h"
#include "game/player/PlayerModel.h"
#include "game/player/PlayerModelController.h"
#include "game/player/WeaponModelController.h"
#include "support/Heard.h"

namespace lf::test {

class CharacterFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;
  static constexpr int kPieces = 4;

  // Before the tests' own members, whose recorders subscribe as they are made.
  CharacterFixture() {
    engine.AddSystem(&world);
    runs.name = "Runs";
    runs.states = {{"Pistol", "Pistol Run"}, {"Rifle", "Rifle Run"}, {"MG", "MG Run"}};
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

  // A PlayerModel and an animator on each model, and the controller that switches them.
  void AddModels() {
    guyAnimator = AddModel(guy, true);
    girlAnimator = AddModel(girl, false);
    models = player->AddComponent<PlayerModelController>();
    models->guyModel = guy;
    models->girlModel = girl;
  }

  // The toggle button with its icon, and the gender manager listening to it.
  void AddGender(Scene& s) {
    GameObject* o = s.CreateObject("Gender Button");
    button = o->AddComponent<Button>();
    icon = o->AddComponent<Image>();
    gender = o->AddComponent<GenderManager>();
    gender->actionButton = button;
    gender->actionButtonImage = icon;
    gender->maleGraph = AssetRef<Sprite>(&maleSprite, "Male");
    gender->femGraph = AssetRef<Sprite>(&femSprite, "Female");
  }

  // The gun object: the shooter and the gun model manager, with six hidden gun models used
  // from levels 0, 4, 8, 12, 16 and 20 (pistols, rifles, machine guns in pairs), each with its
  // muzzle and its grip at x = its index; a left-hand goal on each model.
  void AddGuns() {
    GameObject* o = player->AddChild("Gun");
    shooter = o->AddComponent<BulletShooter>();
    gunModels.clear();
    const WeaponType types[] = {WeaponType::OneHanded, WeaponType::OneHanded,  WeaponType::TwoHanded,
                                WeaponType::TwoHanded, WeaponType::MachineGun, WeaponType::MachineGun};
    for (int i = 0; i < 6; ++i) {
      GameObject* model = o->AddChild("Gun Model " + std::to_string(i));
      model->SetActive(false);
      auto* gun = model->AddComponent<WeaponModelController>();
      gun->muzzleTransform = model->AddChild("Muzzle");
      gun->leftHandTarget = model->AddChild("Grip");
      gun->leftHandTarget->transform().SetPosition(Vec3(static_cast<float>(i), 1.0f, 0.5f));
      gun->type = types[i];
      gunModels.push_back(gun);
    }
    gunManager = o->AddComponent<GunModelManager>();
    for (WeaponModelController* gun : gunModels) gunManager->guns.push_back(gun);
    gunManager->upgradeLevels = {0, 4, 8, 12, 16, 20};
    gunManager->leftHandIKTransforms = {guy->AddChild("Left Hand Goal"), girl->AddChild("Left Hand Goal")};
  }

  // The index of the gun model shown, -1 for none, -2 for more than one.
  int ShownGun() const {
    int shown = -1;
    for (size_t i = 0; i < gunModels.size(); ++i)
      if (gunModels[i]->gameObject().ActiveSelf()) shown = shown == -1 ? static_cast<int>(i) : -2;
    return shown;
  }

  void AddAnimation() {
    animation = player->AddChild("Animation")->AddComponent<PlayerAnimationController>();
    animation->malAnimator = guyAnimator;
    animation->femAnimator = girlAnimator;
  }

  // The effects object: three effects that keep one particle per play for long enough to
  // count the plays, and two kinematic bodies without gravity on each model.
  void AddEffects() {
    GameObject* o = player->AddChild("Effects");
    effects = o->AddComponent<PlayerEffectController>();
    effects->moneyCollectEffect = Effect(o, "Money");
    effects->armorCollectEffect = Effect(o, "Armor");
    effects->boosterCollectEffect = Effect(o, "Booster");
    for (GameObject* model : {guy, girl})
      for (const char* name : {"Hips", "Head"}) {
        GameObject* part = model->AddChild(name);
        part->transform().SetLocalPosition(Vec3(0.0f, 1.0f, 0.0f));
        auto* body = part->AddComponent<Rigidbody>();
        body->isKinematic = true;
        body->useGravity = false;
        effects->rigidbodies.push_back(body);
      }
    effects->maleAnimator = guyAnimator;
    effects->femAnimator = girlAnimator;
  }
  static size_t Plays(const Ref<ParticleEffect>& effect) { return effect->ParticleCount(); }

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

  AnimatorSetup runs;
  Sprite maleSprite = Sprite::MakeShape(SpriteShape::Male, 8, 8);
  Sprite femSprite = Sprite::MakeShape(SpriteShape::Female, 8, 8);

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
  Animator* guyAnimator = nullptr;
  Animator* girlAnimator = nullptr;
  PlayerModelController* models = nullptr;
  Button* button = nullptr;
  Image* icon = nullptr;
  GenderManager* gender = nullptr;
  BulletShooter* shooter = nullptr;
  std::vector<WeaponModelController*> gunModels;
  GunModelManager* gunManager = nullptr;
  PlayerAnimationController* animation = nullptr;
  PlayerEffectController* effects = nullptr;

  PhysicsWorld world;  // made before the scene, so it outlives the scene's bodies
  Engine engine;

 private:
  static ObjectRef Piece(GameObject* model, int i) {
    GameObject* piece = model->AddChild("Armor " + std::to_string(i));
    piece->SetActive(false);
    return piece;
  }
  Animator* AddModel(GameObject* model, bool bin) {
    model->AddComponent<PlayerModel>()->bin = bin;
    auto* animator = model->AddComponent<Animator>();
    animator->setup = AssetRef<AnimatorSetup>(&runs, "Runs");
    return animator;
  }
  static ParticleEffect* Effect(GameObject* parent, const std::string& name) {
    auto* effect = parent->AddChild(name)->AddComponent<ParticleEffect>();
    effect->playOnAwake = false;
    effect->burst = 1;
    effect->lifetimeMin = effect->lifetimeMax = 100.0f;
    return effect;
  }
};

}  // namespace lf::test
