#include "game/combat/PassedEnemyFade.h"

#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Engine.h"

namespace lf::test {
namespace {

// An enemy coming down the road past the player's line toward the camera, with a gun that is
// still hidden: both fade together once behind the line, and come back when ahead of it again.
TEST(PassedEnemyFade, FadesEveryMeshOnceBehindThePlayersLine) {
  Engine engine;
  GameObject* enemy = nullptr;
  MeshRenderer* body = nullptr;
  MeshRenderer* gun = nullptr;
  engine.scene().Load([&](Scene& s) {
    enemy = s.CreateObject("Enemy");
    auto* fade = enemy->AddComponent<PassedEnemyFade>();
    fade->behindZ = 0.0f;
    fade->fadeDistance = 2.0f;
    fade->fadedOpacity = 0.2f;
    body = s.CreateObject("Body", enemy)->AddComponent<MeshRenderer>();
    GameObject* hidden = s.CreateObject("Gun", enemy);
    gun = hidden->AddComponent<MeshRenderer>();
    hidden->SetActive(false);
  });
  const struct {
    float z;
    float opacity;
  } path[] = {{20.0f, 1.0f}, {0.0f, 1.0f}, {-1.0f, 0.6f}, {-2.0f, 0.2f}, {-7.0f, 0.2f}, {4.0f, 1.0f}};
  for (const auto& at : path) {
    SCOPED_TRACE(at.z);
    enemy->transform().SetPosition(Vec3(3.0f, 0.0f, at.z));
    engine.Frame(0.1f);
    EXPECT_NEAR(body->Opacity(), at.opacity, 1e-5f);
    EXPECT_NEAR(gun->Opacity(), at.opacity, 1e-5f);
  }
}

}  // namespace
}  // namespace lf::test
