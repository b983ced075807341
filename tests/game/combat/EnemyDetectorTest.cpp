/*
 * A player's box is moved in and out of a detector's trigger volume, with a physics step after
 * each move so that the contact is noticed. The first entry switches the linked gun on and
 * disables the detector's collider, which makes it work once; leaving changes nothing.
 */
#include "game/combat/EnemyDetector.h"

#include <gtest/gtest.h>

#include "tests/game/combat/EnemyFixture.h"

namespace lf::test {
namespace {

// A detector volume 4 units deep ahead of the gun, and a player's box that walks through it.
class EnemyDetectorTest : public EnemyFixture {
 protected:
  // The trigger is centred at z -2 and 4 deep, so it spans z -4 to 0. The player is moved away
  // before getting its box, since at the origin that box would overlap the volume's near face.
  void SetUp() override {
    EnemyFixture::SetUp();
    gun = engine.scene().CreateObject("Gun")->AddComponent<EnemyBulletShooter>();
    GameObject* o = engine.scene().CreateObject("Detector");
    o->transform().SetPosition(Vec3(0, 0, -2));
    AddBox(o, Vec3(4, 4, 4), Vec3(0.0f), /*trigger=*/true);
    detector = o->AddComponent<EnemyDetector>();
    detector->bulletShooter = gun;
    player = engine.scene().CreateObject("Player");
    player->SetLayer(kPlayer);
    Away();
    AddBox(player, Vec3(1.0f));
  }
  void Inside() { player->transform().SetPosition(Vec3(0, 0, -2)); }
  void Away() { player->transform().SetPosition(Vec3(0, 0, -20)); }

  EnemyBulletShooter* gun = nullptr;
  EnemyDetector* detector = nullptr;
  GameObject* player = nullptr;
};

TEST_F(EnemyDetectorTest, TheFirstEntrySwitchesTheGunOnAndLaterOnesAreIgnored) {
  Step();
  EXPECT_FALSE(gun->IsActive());
  Inside();
  Step();
  EXPECT_TRUE(gun->IsActive());

  // Switched off by hand, so that a second entry that still worked would turn it on again and be
  // seen.
  gun->SetActive(false);  // the enemy died, say
  Away();
  Step();
  Inside();
  Step();
  EXPECT_FALSE(gun->IsActive()) << "a second entry";
  EXPECT_FALSE(detector->gameObject().GetComponent<Collider>()->Enabled());
}

TEST_F(EnemyDetectorTest, AnExitLeavesTheGunOn) {
  Inside();
  Step();
  Away();
  Step(3);
  EXPECT_TRUE(gun->IsActive());
}

}  // namespace
}  // namespace lf::test
