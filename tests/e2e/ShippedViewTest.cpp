// What the camera shows of the player in the shipped scene: nothing on the road ever comes
// between the camera and the character, the whole strafe range stays in the picture on a 9:16
// window and on a tall phone, and no HUD element covers a health label: the player's badge, an
// enemy's at the kerbs, a boss's where it fights.
#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ShippedScene.h"
#include "engine/input/Screen.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "game/SceneLook.h"
#include "game/combat/BossController.h"
#include "game/combat/EnemySpawner.h"
#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"
#include "game/core/VarSaver.h"
#include "game/player/BulletShooter.h"
#include "game/player/CameraFollow.h"
#include "game/player/PlayerMover.h"
#include "game/track/Chunk.h"

namespace lf::test {
namespace {

using ::testing::IsEmpty;

// The screens the picture must work on: the desktop's 9:16 window and a tall phone.
struct ScreenSize {
  const char* name;
  int width, height;
};
constexpr ScreenSize kScreens[] = {{"9:16 window", 540, 960}, {"tall phone", 390, 844}};

// About the player's badge as drawn over its head at the camera's distance, in world units.
constexpr Vec2 kBadgeHalfSize{0.65f, 0.3f};

// A box seen along the road: its extent across (x) and up (y).
struct Profile {
  std::string path;
  Vec2 min{1e9f};
  Vec2 max{-1e9f};
};

// Does the segment from `a` to `b` cross the rectangle? (Liang-Barsky clipping in 2D.)
bool Crosses(Vec2 a, Vec2 b, const Profile& box) {
  float enter = 0.0f, leave = 1.0f;
  Vec2 d = b - a;
  for (int axis = 0; axis < 2; ++axis) {
    if (d[axis] == 0.0f) {
      if (a[axis] < box.min[axis] || a[axis] > box.max[axis]) return false;
      continue;
    }
    float t0 = (box.min[axis] - a[axis]) / d[axis], t1 = (box.max[axis] - a[axis]) / d[axis];
    enter = std::max(enter, std::min(t0, t1));
    leave = std::min(leave, std::max(t0, t1));
  }
  return enter <= leave;
}

// The opaque meshes a chunk template carries as it comes down the road that reach above
// `overhead` (signs, beams, gates: what can sweep through the view from above), by their extent
// across and up the road. Enemies are not furniture: they move, fall and go.
void CollectFurniture(const GameObject& object, float overhead, std::vector<Profile>& out) {
  if (SceneLook::KindOf(object) == SceneLook::Kind::Enemy) return;
  if (const auto* r = object.GetComponent<MeshRenderer>(); r && r->mesh.Get()) {
    const Material* material = r->MaterialForSlot(0);
    if (!material || !material->IsTranslucent()) {
      Profile p{object.Path()};
      const Mat4& toRoad = object.transform().LocalToWorld();
      for (const MeshVertex& v : r->mesh.Get()->Vertices()) {
        Vec3 w = Vec3(toRoad * Vec4(v.position, 1.0f));
        p.min = glm::min(p.min, Vec2(w.x, w.y));
        p.max = glm::max(p.max, Vec2(w.x, w.y));
      }
      if (p.max.y > overhead) out.push_back(p);
    }
  }
  for (size_t i = 0; i < object.ChildCount(); ++i) CollectFurniture(*object.Child(i), overhead, out);
}

class ShippedView : public ShippedScene {
 protected:
  void TearDown() override {
    ShippedScene::TearDown();
    Screen::Reset();
  }

  // A fresh scene drawn on a screen of that size.
  void LoadOn(const ScreenSize& screen) {
    engine().scene().Unload();
    Store::UseMemory();
    Screen::SetSize(screen.width, screen.height);
    Load();
    KeepPlayerOutOfZones();
    ShieldPlayerFromFire();
  }

  float Border() { return Get<PlayerMover>("Player").movementBorder; }
  float PlayerX() { return Find("Player").transform().Position().x; }

  // Holds a strafe key long enough to cross the whole road, so the player ends at that border.
  void StrafeToBorder(Key key) {
    input().keyboard().Inject(key, true);
    Step(150);
    input().keyboard().Inject(key, false);
    Step(2);
  }

  const UiNode* NodeOf(const GameObject& object) {
    for (const UiNode& node : ui().Nodes())
      if (node.object == &object) return &node;
    return nullptr;
  }

  // Where the HUD draws something (a picture or a text) this frame.
  std::vector<const UiNode*> HudDrawn() {
    const GameObject& hud = Find("HUD");
    std::vector<const UiNode*> drawn;
    for (const UiNode& node : ui().Nodes())
      if (node.screenSpace && node.object->ActiveInHierarchy() && node.object->IsChildOf(&hud) &&
          (node.label || (node.image && node.image->color.a > 0.0f)))
        drawn.push_back(&node);
    return drawn;
  }

  // Every HUD element over the health label on `holder` (its canvas object), by path.
  std::vector<std::string> HudOver(const GameObject& holder) {
    std::vector<std::string> over;
    const UiNode* label = NodeOf(holder);
    if (!label) {
      ADD_FAILURE() << holder.Path() << " is not laid out";
      return over;
    }
    for (const UiNode* node : HudDrawn())
      if (node->rect.min.x < label->rect.max.x && label->rect.min.x < node->rect.max.x &&
          node->rect.min.y < label->rect.max.y && label->rect.min.y < node->rect.max.y)
        over.push_back(node->object->Path());
    return over;
  }

  void ShowEveryBoosterTimer() {
    for (const char* kind : {"Speed", "Weapon", "Money"}) Find(std::string("HUD/Booster Indicators/") + kind).SetActive(true);
  }

  // Brings `boss` from the scene's spawner as a level end does, and lets it drive to its place.
  GameObject* BringBoss(const std::string& boss, int section) {
    // The gun holds its fire: the boss and its label must live through the whole look.
    Get<BulletShooter>("Player/Gun").SetEnabled(false);
    auto& spawner = Get<EnemySpawner>("Enemies/Boss Spawner");
    TemplateRef templ(const_cast<GameObject*>(Content().FindTemplate(boss)), boss);
    spawner.miniBossPrefab = templ;
    spawner.bossPrefabs = {templ};
    VarSaver::SectionNumber = section;
    EventManager::Broadcast(GameEventsHandler::Get().PlayerFinishLevelEvent);
    GameObject* brought = engine().scene().Find(boss);
    if (!brought) return nullptr;
    auto* controller = brought->GetComponent<BossController>();
    for (int frame = 0; frame < 600 && brought->transform().Position() != controller->endPos; ++frame) Step();
    return brought;
  }
};

// The fault this holds: a gantry or gate beam low enough to sweep down through the camera's
// sight of the character. A chunk passes every distance from the camera, so a mesh comes
// between them at some moment exactly when its extent across and up the road meets a sight
// line from the camera to the character or its badge.
TEST_F(ShippedView, RoadFurnitureNeverComesBetweenTheCameraAndThePlayer) {
  Load();
  Step();
  const auto& follow = Get<CameraFollow>("Camera");
  const auto& hitbox = Get<CapsuleCollider>("Player/Hitbox");
  float badgeHeight = Find("Player/Health/Label").transform().LocalPosition().y;
  float bottom = hitbox.center.y - hitbox.height * 0.5f, top = hitbox.center.y + hitbox.height * 0.5f;

  std::vector<std::pair<Vec2, Vec2>> sightLines;
  for (int step = -6; step <= 6; ++step) {
    float x = Border() * static_cast<float>(step) / 6.0f;
    Vec3 eye = follow.PositionFor(x);
    Vec2 from(eye.x, eye.y);
    std::vector<Vec2> targets = {{x, bottom + hitbox.radius}, {x, top}, {x - hitbox.radius, hitbox.center.y},
                                 {x + hitbox.radius, hitbox.center.y}};
    for (float sx : {-1.0f, 1.0f})
      for (float sy : {-1.0f, 1.0f})
        targets.push_back({x + sx * kBadgeHalfSize.x, badgeHeight + sy * kBadgeHalfSize.y});
    for (Vec2 to : targets) sightLines.push_back({from, to});
  }

  int chunks = 0;
  for (const auto& [name, templ] : Content().templates) {
    if (!templ->GetComponent<Chunk>()) continue;
    ++chunks;
    std::vector<Profile> furniture;
    CollectFurniture(*templ, top, furniture);
    for (const Profile& p : furniture)
      for (const auto& [from, to] : sightLines)
        if (Crosses(from, to, p)) {
          ADD_FAILURE() << p.path << " (x " << p.min.x << " to " << p.max.x << ", y " << p.min.y << " to " << p.max.y
                        << ") comes between the camera at x " << from.x << " and the player's point (" << to.x
                        << ", " << to.y << ")";
          break;
        }
  }
  EXPECT_GT(chunks, 10);
}

// Each kind of enemy, once it has got past the player, fades and drops its number, so that it
// hides neither the player nor the HUD on its way to the camera.
TEST_F(ShippedView, AnEnemyPastThePlayerFadesAndDropsItsLabel) {
  Load();
  ShieldPlayerFromFire();
  for (const char* kind : {"Enemy Rifleman", "Enemy Burst Gunner", "Enemy Mortar"}) {
    SCOPED_TRACE(kind);
    const GameObject* templ = Content().FindTemplate(kind);
    ASSERT_NE(templ, nullptr);
    GameObject* enemy = engine().scene().Instantiate(*templ, Vec3(0.0f, 0.0f, 6.0f), EulerToQuat(Vec3(0, 180, 0)));
    std::vector<MeshRenderer*> meshes;
    enemy->GetComponentsInChildren(meshes);
    ASSERT_FALSE(meshes.empty());
    const GameObject& label = *SceneLook::HealthLabelOf(*enemy).object;
    Step();
    EXPECT_NE(NodeOf(label), nullptr) << "ahead of the player its number shows";
    for (const MeshRenderer* m : meshes) EXPECT_EQ(m->Opacity(), 1.0f) << m->gameObject().Path();

    enemy->transform().SetPosition(Vec3(0.0f, 0.0f, -3.0f));
    Step(2);  // the UI lays out what the frame before left
    EXPECT_EQ(NodeOf(label), nullptr) << "behind the player its number is gone";
    for (const MeshRenderer* m : meshes) EXPECT_LT(m->Opacity(), 0.5f) << m->gameObject().Path();
    engine().scene().DestroyImmediate(enemy);
  }
}

TEST_F(ShippedView, TheWholeStrafeRangeStaysFramedWithTheBadge) {
  for (const ScreenSize& c : kScreens) {
    SCOPED_TRACE(c.name);
    LoadOn(c);
    Step(30);
    for (Key key : {Key::Right, Key::Left}) {
      SCOPED_TRACE(key == Key::Right ? "right border" : "left border");
      StrafeToBorder(key);
      ASSERT_GT(std::abs(PlayerX()), Border() - 0.3f);
      const Camera* camera = Camera::Main(&engine().scene());
      ASSERT_NE(camera, nullptr);
      const auto& hitbox = Get<CapsuleCollider>("Player/Hitbox");
      Vec3 centre = hitbox.transform().TransformPoint(hitbox.center);
      for (Vec3 side : {Vec3(-hitbox.radius, 0, 0), Vec3(hitbox.radius, 0, 0), Vec3(0, hitbox.height * 0.5f, 0)}) {
        Vec3 v = camera->WorldToViewportPoint(centre + side);
        EXPECT_GT(v.x, 0.0f);
        EXPECT_LT(v.x, 1.0f);
      }
      const UiNode* badge = NodeOf(Find("Player/Health/Label"));
      ASSERT_NE(badge, nullptr);
      EXPECT_GE(badge->rect.min.x, 0.0f);
      EXPECT_LE(badge->rect.max.x, static_cast<float>(c.width));
      EXPECT_GE(badge->rect.min.y, 0.0f);
    }
  }
  EXPECT_THAT(Problems(), IsEmpty());
}

TEST_F(ShippedView, NoHudElementCoversThePlayersBadgeWithEveryBoosterRunning) {
  for (const ScreenSize& screen : kScreens) {
    SCOPED_TRACE(screen.name);
    LoadOn(screen);
    ShowEveryBoosterTimer();
    Step(30);
    const GameObject& badge = Find("Player/Health/Label");
    EXPECT_THAT(HudOver(badge), IsEmpty()) << "in the middle";
    for (Key key : {Key::Left, Key::Right}) {
      StrafeToBorder(key);
      EXPECT_THAT(HudOver(badge), IsEmpty()) << (key == Key::Left ? "at the left border" : "at the right border");
    }
  }
}

// An enemy's label, anywhere along either kerb from where its gun wakes to the player's line,
// with the player at either border and every booster timer up.
TEST_F(ShippedView, NoHudElementCoversAnEnemyLabelAtTheKerbs) {
  const GameObject* rifleman = Content().FindTemplate("Enemy Rifleman");
  ASSERT_NE(rifleman, nullptr);
  for (const ScreenSize& screen : kScreens) {
    SCOPED_TRACE(screen.name);
    LoadOn(screen);
    ShowEveryBoosterTimer();
    for (Key key : {Key::Left, Key::Right}) {
      StrafeToBorder(key);
      for (float x : {-4.2f, 4.2f})
        for (float z = 0.5f; z <= 40.0f; z += 3.0f) {
          GameObject* enemy = engine().scene().Instantiate(*rifleman, Vec3(x, 0.0f, z), EulerToQuat(Vec3(0, 180, 0)));
          Step();
          EXPECT_THAT(HudOver(*engine().scene().Find("Enemy Rifleman/Label")), IsEmpty())
              << "an enemy at x " << x << ", z " << z << ", the player at x " << PlayerX();
          engine().scene().DestroyImmediate(enemy);
        }
    }
  }
}

TEST_F(ShippedView, NoHudElementCoversABossLabelWhereItFights) {
  struct Case {
    const char* boss;
    int section;
  };
  const Case cases[] = {{"Boss Tank", 1}, {"Boss Pickup Truck", 2}, {"Boss Mortar Carrier", 2}};
  for (const ScreenSize& screen : kScreens)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.boss) + " on the " + screen.name);
      LoadOn(screen);
      Step();
      GameObject* boss = BringBoss(c.boss, c.section);
      ASSERT_NE(boss, nullptr);
      const GameObject& label = *SceneLook::HealthLabelOf(*boss).object;
      for (Key key : {Key::Left, Key::Right}) {
        StrafeToBorder(key);
        EXPECT_THAT(HudOver(label), IsEmpty()) << "the player at x " << PlayerX();
      }
    }
}

}  // namespace
}  // namespace lf::test
