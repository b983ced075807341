// What the camera shows of the player in the shipped scene: nothing on the road ever comes
// between the camera and the character, the whole strafe range stays in the picture on a 9:16
// window and on a tall phone, and no HUD element covers the player's badge.
#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ShippedScene.h"
#include "engine/input/Screen.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UiSystem.h"
#include "game/SceneLook.h"
#include "game/player/CameraFollow.h"
#include "game/player/PlayerMover.h"
#include "game/track/Chunk.h"

namespace lf::test {
namespace {

using ::testing::IsEmpty;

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

TEST_F(ShippedView, TheWholeStrafeRangeStaysFramedWithTheBadge) {
  struct Case {
    const char* name;
    int width, height;
  };
  const Case cases[] = {{"9:16 window", 540, 960}, {"tall phone", 390, 844}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine().scene().Unload();
    Screen::SetSize(c.width, c.height);
    Load();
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

}  // namespace
}  // namespace lf::test
