/*
 * Checks the content rules for combat components by loading small in-memory sets of JSON files and
 * comparing the problems reported. Two builders supply sets without problems, one for bullets,
 * guns and receivers and one for enemies. The table tests change one piece of text in one file per
 * case and expect a message naming the component at fault, with its field where the rule concerns
 * one. Component types and the rule for the test gun are registered once, before the first test
 * loads anything.
 */
#include "game/combat/CombatTypes.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/AnimTypes.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UiTypes.h"
#include "game/combat/BallisticExplosiveBulletController.h"
#include "game/combat/DamageReceivers.h"
#include "game/combat/IHitbox.h"
#include "support/ContentTexts.h"

namespace lf::test {
namespace {

// Stand for the guns and receivers of other subsystems, which use the checks the same way.
class TestGun : public Component {
  LF_COMPONENT(TestGun)
 public:
  LayerMask damageLayerMask;
  TemplateRef bulletPrefab;
  // These names are the keys used in scene.json, and damageLayerMask and bulletPrefab also appear
  // in the expected messages, so a rename has to be made in all three places.
  void VisitFields(FieldVisitor& v) override {
    Field(v, "damageLayerMask", damageLayerMask);
    Field(v, "bulletPrefab", bulletPrefab);
  }
};

class TestHitbox : public Component, public IHitbox {
  LF_COMPONENT(TestHitbox)
 public:
  // No bullet is fired in these tests; the check only needs a receiver to be present on the shape,
  // so the damage is dropped.
  void TakeDamage(int) override {}
};

// Bullets with self-ending effects, and a gun whose damage layer holds one enemy with a
// receiver; the enemy's trigger volume and the wall (off the damage layers) need none.
ContentTexts ValidContent() {
  // The tests below find their edits by exact text, such as the TestHitbox entry with its leading
  // comma and space, so even a change of spacing here can leave a case without its target. Shot
  // and Enemy are not used by scene.json, yet their problems are expected too: templates are
  // checked whether or not the scene refers to them.
  return {
      {"layers.json", R"({"layers": ["Default", "Player", "Enemy", "Bullet", "Obstacle"]})"},
      {"templates/Spark.json", R"({"components": [{"ParticleEffect": {"destroyOnEnd": true}}]})"},
      {"templates/Boom.json", R"({"components": [{"ParticleEffect": {"burst": 30, "destroyOnEnd": true}}]})"},
      {"templates/Shot.json", R"({"layer": "Bullet", "components": [{"BulletController":
          {"enableEffects": true, "maleHitEffect": "Spark", "femHitEffect": "Spark"}}]})"},
      {"templates/Shell.json", R"({"layer": "Bullet", "components": [{"BallisticExplosiveBulletController":
          {"explosionEffect": "Boom", "explosionRadius": 1.5, "gravityForce": 12}}]})"},
      {"templates/Enemy.json", R"({"layer": "Enemy", "components": [{"BoxCollider": {}}, {"TestHitbox": {}}],
          "children": [{"name": "Detector", "layer": "Enemy", "components": [{"BoxCollider": {"isTrigger": true}}]},
                       {"name": "Label"}]})"},
      {"scene.json", R"({"objects": [
          {"name": "Gun", "components": [{"TestGun": {"damageLayerMask": ["Enemy"], "bulletPrefab": "Shell"}}]},
          {"name": "Wall", "layer": "Obstacle", "components": [{"BoxCollider": {}}]}]})"},
  };
}

// A rifleman with its ragdoll bone, hitbox and detector, and a pickup truck whose gunner's hands
// hold the gun; the truck's explosion and its one loose part.
ContentTexts EnemyContent() {
  // References are paths that begin with the template's own root, as in Rifleman/Hitbox. The scene
  // holds just the manager, so the enemy rules are exercised on the templates. Pickup keeps an
  // empty rigidbodies list without a problem, while the same empty list on Rifleman's
  // EnemyEffectController is one of the broken cases: the need for a body belongs to that
  // component, not to the field name.
  return {
      {"layers.json", R"({"layers": ["Default", "Player", "Enemy", "Ground"]})"},
      {"assets/animation.json", R"({"animatorSetup": {"Gunner": {"states": [{"name": "Stand", "legs": "Stand"}]}}})"},
      {"templates/Boom.json", R"({"components": [{"ParticleEffect": {"destroyOnEnd": true}}]})"},
      {"templates/Shot.json", R"({"components": [{"BulletController": {}}]})"},
      {"templates/Rifleman.json", R"({"components": [
          {"EnemyController": {"enemyHealthManager": "Rifleman", "enemyShooter": "Rifleman",
              "enemyEffectController": "Rifleman", "enemyHitbox": "Rifleman/Hitbox", "bountyMultiplier": 1}},
          {"EnemyHealthManager": {"health": 3, "indicatorController": "Rifleman/Label"}},
          {"EnemyBulletShooter": {"bulletPrefab": "Shot", "muzzleTransform": "Rifleman/Bone"}},
          {"EnemyEffectController": {"rigidbodies": ["Rifleman/Bone"], "animator": null}}],
        "children": [
          {"name": "Hitbox", "layer": "Enemy", "components": [{"BoxCollider": {}},
              {"EnemyHitBox": {"healthManager": "Rifleman"}}]},
          {"name": "Detector", "components": [{"BoxCollider": {"isTrigger": true}},
              {"EnemyDetector": {"bulletShooter": "Rifleman"}}]},
          {"name": "Label", "components": [{"RichTextLabel": {}},
              {"HealthIndicatorController": {"healthText": "Rifleman/Label"}}]},
          {"name": "Bone", "components": [{"Rigidbody": {"isKinematic": true}}]}]})"},
      {"templates/Pickup.json", R"({"components": [
          {"PickUpEffectController": {"rigidbodies": [], "explosionEffect": "Boom", "layerMask": ["Ground"],
              "explosionPoint": "Pickup", "ragdollBodies": [], "dollAnimator": "Pickup/Gunner"}}],
        "children": [
          {"name": "Gunner", "components": [{"Animator": {"setup": "Gunner"}},
              {"PickUpMachineGunnerAnimController": {"leftHandHolder": "Pickup", "rightHandHolder": "Pickup"}}]}]})"},
      {"scene.json", R"({"objects": [{"name": "Enemy Manager", "components": [{"EnemyManager": {}}]}]})"},
  };
}

// Moves on by one character after a match, so overlapping matches count too: "aa" occurs twice in
// "aaa". The test that uses it needs the number of reports, because a plain search cannot tell one
// from two.
size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class CombatTypesTest : public ::testing::Test {
 protected:
  // Runs once for the whole suite, so the TestGun rule is added a single time however many tests
  // load content. The JSON names components by type, which is why the registrations have to come
  // before the first load.
  static void SetUpTestSuite() {
    RegisterPhysicsTypes();
    RegisterRenderTypes();
    RegisterAnimTypes();
    RegisterUiTypes();
    RegisterCombatTypes();
    ComponentRegistry::Register<TestGun>();
    ComponentRegistry::Register<TestHitbox>();
    // Each check receives the field's name, which is how a message comes to start with
    // TestGun.damageLayerMask or TestGun.bulletPrefab. The template argument sets the bullet kind
    // this gun accepts: Shell passes, while Shot, with a plain BulletController, is refused.
    ContentRules::Add<TestGun>([](const TestGun& g, RuleReport& r) {
      CheckDamageReceivers(g.damageLayerMask, g, "damageLayerMask", r);
      CheckBulletTemplate<BallisticExplosiveBulletController>(g.bulletPrefab, "bulletPrefab", r);
    });
  }
};

// The baseline for the table below: if the unedited set already had a problem, a broken case could
// not be put down to its edit.
TEST_F(CombatTypesTest, ValidBulletsAndReceiversHaveNoProblems) { EXPECT_EQ(ProblemsOf(ValidContent()), ""); }

TEST_F(CombatTypesTest, RulesNameTheBrokenField) {
  // A row gives the case name, the file, the text to replace, its replacement and the expected
  // message or a part of it. The three effect cases show that destroyOnEnd alone is not enough:
  // Spark with loop added and Boom with playOnAwake off keep the flag and are still refused, since
  // neither would come to an end.
  const BrokenContent cases[] = {
      {"effects on without one", "templates/Shot.json", R"("maleHitEffect": "Spark")", R"("maleHitEffect": null)",
       "BulletController.maleHitEffect: expected a hit effect while enableEffects is on, found none"},
      {"a looping effect", "templates/Spark.json", R"("destroyOnEnd": true)", R"("destroyOnEnd": true, "loop": true)",
       "BulletController.femHitEffect: expected an effect that ends itself"},
      {"an effect that stays", "templates/Boom.json", R"("destroyOnEnd": true)", R"("destroyOnEnd": false)",
       "BallisticExplosiveBulletController.explosionEffect: expected an effect that ends itself"},
      {"an effect that never plays", "templates/Boom.json", R"("burst": 30)", R"("playOnAwake": false)",
       "BallisticExplosiveBulletController.explosionEffect: expected an effect that ends itself"},
      {"no explosion radius", "templates/Shell.json", R"("explosionRadius": 1.5)", R"("explosionRadius": 0)",
       "BallisticExplosiveBulletController.explosionRadius: expected a radius above 0, found 0"},
      {"a shape on a damage layer without receiver", "templates/Enemy.json", R"(, {"TestHitbox": {}})", "",
       "TestGun.damageLayerMask: expected a damage receiver on every solid shape on a damage layer, found \"Enemy\" "
       "on layer Enemy without one"},
      {"a receiverless shape deep in a template", "templates/Enemy.json", R"({"name": "Label"})",
       R"({"name": "Label", "layer": "Enemy", "components": [{"SphereCollider": {}}]})",
       "found \"Enemy/Label\" on layer Enemy without one"},
      {"a bullet of the wrong kind", "scene.json", R"("bulletPrefab": "Shell")", R"("bulletPrefab": "Shot")",
       "TestGun.bulletPrefab: expected a bullet template with a BallisticExplosiveBulletController on its root, "
       "found \"Shot\" without one"},
  };
  ExpectProblems(ValidContent(), cases);
}

TEST_F(CombatTypesTest, ValidEnemiesHaveNoProblems) { EXPECT_EQ(ProblemsOf(EnemyContent()), ""); }

TEST_F(CombatTypesTest, EnemyRulesNameTheBrokenField) {
  // The two enemyHitbox cases break different halves of one rule. The root Rifleman is not below
  // the controller's object; Rifleman/Bone is below it but carries no EnemyHitBox. The Animator
  // case removes the trailing comma along with the entry, so that the list stays valid JSON and
  // the rule, not the parser, reports the problem.
  const BrokenContent cases[] = {
      {"a ragdoll without bones", "templates/Rifleman.json", R"("rigidbodies": ["Rifleman/Bone"])",
       R"("rigidbodies": [])", "EnemyEffectController.rigidbodies: expected at least one body for the ragdoll"},
      {"the hitbox is the enemy itself", "templates/Rifleman.json", R"("enemyHitbox": "Rifleman/Hitbox")",
       R"("enemyHitbox": "Rifleman")", "EnemyController.enemyHitbox: expected an object below the EnemyController's"},
      {"a hitbox without receiver", "templates/Rifleman.json", R"("enemyHitbox": "Rifleman/Hitbox")",
       R"("enemyHitbox": "Rifleman/Bone")", "EnemyController.enemyHitbox: expected an object with an EnemyHitBox"},
      {"a detector without trigger", "templates/Rifleman.json", R"({"BoxCollider": {"isTrigger": true}})",
       R"({"BoxCollider": {}})", "EnemyDetector: expected a trigger volume"},
      {"an explosion that stays", "templates/Boom.json", R"("destroyOnEnd": true)", R"("destroyOnEnd": false)",
       "PickUpEffectController.explosionEffect: expected an effect that ends itself"},
      {"a gunner without animator", "templates/Pickup.json", R"({"Animator": {"setup": "Gunner"}},)", "",
       "PickUpMachineGunnerAnimController: expected an Animator on the gunner's object"},
  };
  ExpectProblems(EnemyContent(), cases);
}

TEST_F(CombatTypesTest, EachShapeWithoutReceiverIsReportedOnceWhateverTheNumberOfGuns) {
  auto texts = ValidContent();
  // Takes the receiver off the Enemy template. With the second gun added next, two masks cover the
  // same bare shape, so a check that reported per gun would give two messages.
  texts["templates/Enemy.json"] = Replace(texts["templates/Enemy.json"], R"(, {"TestHitbox": {}})", "");
  texts["scene.json"] = Replace(texts["scene.json"], R"({"name": "Wall")",
                                R"({"name": "Second Gun", "components": [{"TestGun": {"damageLayerMask": ["Enemy"],
                                   "bulletPrefab": "Shell"}}]}, {"name": "Wall")");
  // The set is loaded twice from the same texts. One report per load means that the record of
  // shapes already reported must hold across guns but not carry over into the next load.
  std::string problems = ProblemsOf(texts);
  EXPECT_EQ(Count(problems, "found \"Enemy\" on layer Enemy without one"), 1u) << problems;
  // A fresh load reports it again.
  EXPECT_EQ(Count(ProblemsOf(texts), "found \"Enemy\" on layer Enemy without one"), 1u);
}

TEST_F(CombatTypesTest, GunChecksTheShapesOfItsOwnSceneObject) {
  auto texts = ValidContent();
  // The shield is a solid box on the Enemy layer without a receiver, and it exists only in
  // scene.json as a child of the gun. Finding it shows that the check covers the gun's own object
  // in the scene as well as the templates, and that it names the shape by its path, Gun/Shield.
  texts["scene.json"] = Replace(texts["scene.json"], R"({"name": "Gun", )",
                                R"({"name": "Gun", "children": [{"name": "Shield", "layer": "Enemy",
                                   "components": [{"BoxCollider": {}}]}], )");
  EXPECT_NE(ProblemsOf(texts).find("found \"Gun/Shield\" on layer Enemy without one"), std::string::npos);
}

}  // namespace
}  // namespace lf::test
