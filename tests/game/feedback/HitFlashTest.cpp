/*
 * Checks the two visible answers to a hit on an enemy: its meshes turn white for a moment, and the
 * damage appears as a number on the canvas. The tests hurt the enemy through TakeDamage and then
 * run a frame, after which HitFlash and DamageNumbers have picked up the hit. Material slots are
 * compared by pointer, so the very same materials must come back, not just equal ones.
 */
#include "game/feedback/HitFlash.h"

#include <gmock/gmock.h>

#include "FeedbackFixture.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "game/combat/EnemyHealthManager.h"
#include "game/feedback/DamageNumbers.h"

namespace lf::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// An enemy with two meshes (one of two material slots) in front of the camera, and the damage
// numbers on the canvas.
class HitFlashTest : public FeedbackFixture {
 protected:
  void LoadEnemy() {
    red.color = Vec4(1, 0, 0, 1);
    black.color = Vec4(0, 0, 0, 1);
    white.color = Vec4(1);
    Load([this](Scene& s) {
      numbers = canvas->gameObject().AddComponent<DamageNumbers>();
      GameObject* enemy = s.CreateObject("Enemy");
      enemy->transform().SetPosition(Vec3(0.0f, 0.0f, 20.0f));
      health = enemy->AddComponent<EnemyHealthManager>();
      health->health = 10;
      flash = enemy->AddComponent<HitFlash>();
      flash->flashMaterial = AssetRef<Material>(&white, "White");
      body = enemy->AddChild("Body")->AddComponent<MeshRenderer>();
      body->materials = {AssetRef<Material>(&red, "Red"), AssetRef<Material>(&black, "Black")};
      // Head hangs below Body and not directly below the enemy, so a flash that looked only at
      // direct children would miss it.
      head = body->gameObject().AddChild("Head")->AddComponent<MeshRenderer>();
      head->materials = {AssetRef<Material>(&black, "Black")};
    });
    Step();
  }
  static std::vector<const Material*> Slots(const MeshRenderer* r) {
    std::vector<const Material*> out;
    for (const auto& m : r->materials) out.push_back(m.Get());
    return out;
  }

  // The meshes refer to these by pointer, so they must outlive the scene; the base fixture's
  // TearDown unloads it before the members are destroyed.
  Material red, black, white;
  EnemyHealthManager* health = nullptr;
  HitFlash* flash = nullptr;
  DamageNumbers* numbers = nullptr;
  MeshRenderer* body = nullptr;
  MeshRenderer* head = nullptr;
};

TEST_F(HitFlashTest, AHitFlashesEveryMeshWhiteThenGivesTheirMaterialsBack) {
  LoadEnemy();
  health->TakeDamage(3);
  Step();
  EXPECT_TRUE(flash->Flashing());
  EXPECT_THAT(Slots(body), ElementsAre(&white, &white));
  EXPECT_THAT(Slots(head), ElementsAre(&white));
  EXPECT_EQ(health->Health(), 7) << "the flash takes nothing";
  Step(6);  // 0.1 s, past the 0.08 s of the flash
  EXPECT_FALSE(flash->Flashing());
  EXPECT_THAT(Slots(body), ElementsAre(&red, &black));
  EXPECT_THAT(Slots(head), ElementsAre(&black));
}

TEST_F(HitFlashTest, EachHitShowsItsDamageOverTheEnemyUntilItFades) {
  LoadEnemy();
  health->TakeDamage(3);
  Step();
  health->TakeDamage(2);
  Step();
  // ElementsAre checks the order too: the older 3 comes before the 2, and the hits are not merged
  // into a 5.
  EXPECT_THAT(numbers->Shown(), ElementsAre("3", "2"));
  Step(60);
  EXPECT_THAT(numbers->Shown(), IsEmpty());
}

TEST_F(HitFlashTest, TheKillingHitShowsAndHitsOnTheBodyDoNot) {
  LoadEnemy();
  // More than the 10 the enemy has: the number shows the whole damage of the hit, not the health
  // that was left to lose.
  health->TakeDamage(12);
  Step();
  EXPECT_THAT(numbers->Shown(), ElementsAre("12"));
  EXPECT_TRUE(flash->Flashing());
  // One second clears the number and flash of the killing hit, so anything seen afterwards would
  // come from the hit on the body.
  Step(60);
  health->TakeDamage(5);
  Step();
  EXPECT_THAT(numbers->Shown(), IsEmpty());
  EXPECT_FALSE(flash->Flashing());
}

TEST_F(HitFlashTest, ABurstOfHitsReusesTheOldestNumber) {
  LoadEnemy();
  for (int i = 0; i < numbers->poolSize + 3; ++i) {
    // Refilled before each hit to keep the enemy alive, since a dead one shows no numbers; its
    // first 10 health would be gone after hits of 1, 2, 3 and 4.
    health->health = 1000;
    Step();
    health->TakeDamage(i + 1);
    Step();
  }
  std::vector<std::string> shown = numbers->Shown();
  EXPECT_EQ(shown.size(), static_cast<size_t>(numbers->poolSize));
  EXPECT_THAT(shown, ::testing::Contains(std::to_string(numbers->poolSize + 3)));
  // Contains compares whole strings, so a shown 10 or 11 does not count as 1. With a pool of 4,
  // for example, seven hits would leave 4 to 7.
  EXPECT_THAT(shown, ::testing::Not(::testing::Contains("1")));
}

}  // namespace
}  // namespace lf::test
