#include "game/pickups/BoosterController.h"

#include "engine/math/MathUtil.h"
#include "game/core/VarSaver.h"
#include "game/pickups/PickupsFixture.h"

namespace lf::test {
namespace {

// A capsule riding in a chunk at z 10, and the road's despawn point at z -15, shared as the
// track shares it. The capsule travels 1 unit per frame.
class BoosterControllerTest : public PickupsFixture {
 protected:
  void LoadRoad(bool withDespawnPoint = true) {
    Load([this, withDespawnPoint](Scene& s) {
      if (withDespawnPoint) {
        GameObject* despawn = s.CreateObject("Despawn");
        despawn->transform().SetPosition(Vec3(0.0f, 0.0f, -15.0f));
        VarSaver::DespawnPoint = despawn;
      }
      GameObject* chunk = s.CreateObject("Chunk");
      chunk->transform().SetPosition(Vec3(2.0f, 0.0f, 5.0f));
      GameObject* capsule = chunk->AddChild("Booster");
      capsule->transform().SetLocalPosition(Vec3(0.0f, 0.0f, 5.0f));
      capsule->transform().SetLocalRotation(rotation);
      controller = capsule->AddComponent<BoosterController>();
      controller->speed = 4.0f;
    });
  }
  GameObject* Capsule() { return Find("Booster"); }

  Quat rotation = kIdentity;
  BoosterController* controller = nullptr;
};

TEST_F(BoosterControllerTest, LeavesItsChunkWhereItStandsAndOutlivesIt) {
  rotation = EulerToQuat(Vec3(0.0f, 30.0f, 0.0f));
  LoadRoad();
  Step();
  ASSERT_NE(Capsule(), nullptr);
  EXPECT_EQ(Capsule()->Parent(), nullptr);
  EXPECT_LT(AngleBetween(Capsule()->transform().Rotation(), rotation), 0.01f);
  engine.scene().Destroy(Find("Chunk"));
  Step();
  EXPECT_NE(Capsule(), nullptr);
}

// Backward along its own axis: turned a quarter to the right, it travels toward -x.
TEST_F(BoosterControllerTest, TravelsBackwardAlongItsOwnAxisAtItsSpeed) {
  rotation = EulerToQuat(Vec3(0.0f, 90.0f, 0.0f));
  LoadRoad();
  Step(3);
  Vec3 p = Capsule()->transform().Position();
  EXPECT_NEAR(p.x, 2.0f - 3.0f, 1e-4f);
  EXPECT_NEAR(p.z, 10.0f, 1e-4f);
}

TEST_F(BoosterControllerTest, StandsStillWhileTheTimeScaleIsZero) {
  LoadRoad();
  Time::SetTimeScale(0.0f);
  Step(10);
  EXPECT_FLOAT_EQ(Capsule()->transform().Position().z, 10.0f);
}

// A capsule the player missed belongs to no chunk, so the track never removes it: it goes by
// itself once past the despawn point, and not before.
TEST_F(BoosterControllerTest, AMissedCapsuleGoesOncePastTheDespawnPoint) {
  LoadRoad();
  Step(25);
  ASSERT_NE(Capsule(), nullptr);
  EXPECT_FLOAT_EQ(Capsule()->transform().Position().z, -15.0f);
  Step();
  EXPECT_EQ(Capsule(), nullptr);
}

TEST_F(BoosterControllerTest, WithoutADespawnPointItKeepsTravelling) {
  LoadRoad(false);
  Step(40);
  ASSERT_NE(Capsule(), nullptr);
  EXPECT_FLOAT_EQ(Capsule()->transform().Position().z, -30.0f);
}

}  // namespace
}  // namespace lf::test
