#include "app/bot/SceneSight.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiSystem.h"
#include "game/SceneLook.h"
#include "game/core/VarSaver.h"

namespace lf {
namespace {

// A panel is a screen-space picture covering at least this share of the screen, and showing in
// its middle: a glow along the edges (the hurt flash) leaves the picture under it in sight.
constexpr float kPanelShare = 0.6f;
constexpr float kClearAlpha = 0.02f;
// A face this colourful reads as lit; the unaffordable face is a dull grey.
constexpr float kLitSaturation = 0.3f;

struct Extent {
  float halfWidth = 0.5f;
  float halfLength = 0.5f;
  Vec3 centre{0.0f};
};

// A shot in flight, seen as the small tracer it is.
constexpr float kShotHalfWidth = 0.15f;
// What a player soon learns of shells: they burst over about this many units.
constexpr float kShellBlast = 2.0f;
// An enemy's body, shoulder to shoulder, and where its gun fires from.
constexpr float kEnemyHalfWidth = 0.4f;

// The object's box (or ball) as seen from above, in world units.
Extent ExtentOf(GameObject& object, float bare) {
  Extent e;
  e.halfWidth = e.halfLength = bare;
  e.centre = object.transform().Position();
  Vec3 centre(0.0f), half(0.5f);
  if (auto* box = object.GetComponent<BoxCollider>()) {
    centre = box->center;
    half = box->size * 0.5f;
  } else if (auto* ball = object.GetComponent<SphereCollider>()) {
    centre = ball->center;
    half = Vec3(ball->radius);
  } else {
    return e;
  }
  const Transform& t = object.transform();
  e.centre = t.TransformPoint(centre);
  float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
  for (float sx : {-1.0f, 1.0f})
    for (float sz : {-1.0f, 1.0f}) {
      Vec3 p = t.TransformPoint(centre + Vec3(sx * half.x, 0.0f, sz * half.z));
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
      minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
    }
  e.halfWidth = 0.5f * (maxX - minX);
  e.halfLength = 0.5f * (maxZ - minZ);
  return e;
}

bool LooksLit(const Image* image) {
  if (!image) return false;
  Vec4 c = image->color;
  if (const Sprite* sprite = image->sprite.Get()) c *= sprite->color;
  float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
  return c.a > 0.5f && hi - lo >= kLitSaturation;
}

bool ShowsInItsMiddle(const Image& image) {
  float alpha = image.color.a;
  if (const Sprite* s = image.sprite.Get()) alpha *= s->PixelAt(s->PixelWidth() / 2, s->PixelHeight() / 2).a;
  return alpha > kClearAlpha;
}

// The HUD slot's label `id` as the UI laid it out, shown or not; null when it is not there.
const TextLabel* SlotLabel(const std::vector<UiNode>& nodes, ObjectId id) {
  for (const UiNode& node : nodes)
    if (node.label && node.label->Id() == id) return node.label;
  return nullptr;
}

const HudSlots::Upgrade* UpgradeSlotOf(const Button& button) {
  for (const HudSlots::Upgrade& slot : VarSaver::Run().hud.upgrades)
    if (slot.button == button.Id()) return &slot;
  return nullptr;
}

}  // namespace

std::optional<int> SceneSight::NumberIn(const std::string& text) {
  long long value = 0;
  bool digits = false, negative = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      if (!digits) negative = i > 0 && text[i - 1] == '-';
      digits = true;
      value = std::min<long long>(value * 10 + (c - '0'), INT_MAX);
    } else if (digits && c != ',') {
      break;
    }
  }
  if (!digits) return std::nullopt;
  return static_cast<int>(negative ? -value : value);
}

void SceneSight::Look(Scene& scene, const UiSystem& ui, float dt) {
  ++looks_;
  Clear();
  LookAtWorld(scene, dt);
  LookAtScreen(ui);
  Forget();
}

void SceneSight::Clear() {
  newScene_ = false;
  hasPlayer_ = false;
  health_.reset();
  road_.clear();
  roadSpeedSeen_ = false;
  checkpointsPassed_ = levelEndsPassed_ = kills_ = bossesKilled_ = 0;
  bossInSight_ = false;
  money_.reset();
  upgrades_.clear();
  panelShowing_ = false;
  panelButtons_.clear();
}

void SceneSight::LookAtWorld(Scene& scene, float dt) {
  // The player first: everything else is measured from where it stands.
  for (size_t i = 0; i < scene.RootCount(); ++i) {
    GameObject* root = scene.Root(i);
    if (root->ActiveInHierarchy() && SceneLook::KindOf(*root) == SceneLook::Kind::Player) SeePlayer(*root);
  }
  for (size_t i = 0; i < scene.RootCount(); ++i) Visit(*scene.Root(i), dt);
  if (!roadSpeedSeen_) roadSpeed_ = 0.0f;
}

void SceneSight::SeePlayer(GameObject& object) {
  if (hasPlayer_) return;
  hasPlayer_ = true;
  player_ = object.transform().Position();
  if (object.Id() != playerId_) {
    // A reload makes a new character: nothing tracked belongs to this scene.
    newScene_ = playerId_.index != 0;
    playerId_ = object.Id();
    tracked_.clear();
    playerLabelSeen_ = playerDown_ = false;
  }
  SceneLook::HealthLabel label = SceneLook::HealthLabelOf(object);
  if (!label.object || !label.object->ActiveInHierarchy()) {
    playerDown_ = playerLabelSeen_;
    return;
  }
  playerLabelSeen_ = true;
  if (label.number) health_ = NumberIn(label.number->Text());
}

void SceneSight::Visit(GameObject& object, float dt) {
  using Kind = SceneLook::Kind;
  if (!object.ActiveInHierarchy() || object.IsDestroyPending()) return;
  Kind kind = SceneLook::KindOf(object);
  if (kind == Kind::Player) return;
  if (kind == Kind::ScreenCanvas) return;  // the screen is read from the UI's layout
  if (kind == Kind::Enemy || kind == Kind::Boss) {
    SeeEnemy(object, kind == Kind::Boss);
    return;
  }
  if (SceneLook::IsRoadChunk(object)) SeeChunk(object, dt);
  switch (kind) {
    case Kind::Pickup: SeeRoadThing(object, RoadSighting::Kind::Pickup, dt); break;
    case Kind::Magnet: SeeRoadThing(object, RoadSighting::Kind::Magnet, dt); break;
    case Kind::KillZone: SeeRoadThing(object, RoadSighting::Kind::KillZone, dt); break;
    case Kind::Water: SeeRoadThing(object, RoadSighting::Kind::Water, dt); break;
    case Kind::Shot:
    case Kind::Shell: SeeRoadThing(object, RoadSighting::Kind::Shot, dt, kind == Kind::Shell); break;
    case Kind::Checkpoint: SeeMarker(object, checkpointsPassed_); break;
    case Kind::LevelEnd: SeeMarker(object, levelEndsPassed_); break;
    default: break;
  }
  for (size_t i = 0; i < object.ChildCount(); ++i) Visit(*object.Child(i), dt);
}

void SceneSight::SeeRoadThing(GameObject& object, RoadSighting::Kind kind, float dt, bool shell) {
  Extent e = ExtentOf(object, kind == RoadSighting::Kind::Shot ? kShotHalfWidth : 0.5f);
  RoadSighting s{kind, e.centre, e.halfWidth, e.halfLength, Vec3(0.0f)};
  if (shell) s.blast = kShellBlast;
  Tracked& t = tracked_[KeyOf(object.Id())];
  if (t.seenAt == looks_ - 1 && dt > 0.0f) {
    s.velocity = (e.centre - t.position) / dt;
    if (t.velocity != Vec3(0.0f)) s.fall = std::max((t.velocity.y - s.velocity.y) / dt, 0.0f);
  }
  t.position = e.centre;
  t.velocity = s.velocity;
  t.seenAt = looks_;
  road_.push_back(s);
}

// A marker passes when it goes from ahead of the player to level with it or behind.
void SceneSight::SeeMarker(GameObject& object, int& passed) {
  Vec3 p = object.transform().Position();
  Tracked& t = tracked_[KeyOf(object.Id())];
  if (hasPlayer_ && t.seenAt == looks_ - 1 && t.position.z > player_.z && p.z <= player_.z) ++passed;
  t.position = p;
  t.seenAt = looks_;
}

// An enemy dies when its health label, shown until then, goes away while it is still there.
void SceneSight::SeeEnemy(GameObject& object, bool boss) {
  const GameObject* label = SceneLook::HealthLabelOf(object).object;
  bool shown = label && label->ActiveInHierarchy();
  Tracked& t = tracked_[KeyOf(object.Id())];
  if (t.seenAt == looks_ - 1 && t.labelShown && !shown) ++(boss ? bossesKilled_ : kills_);
  if (boss && shown) bossInSight_ = true;
  // One still standing (its label up) is in the way; a boss keeps its distance.
  if (!boss && shown) {
    road_.push_back(RoadSighting{RoadSighting::Kind::Enemy, object.transform().Position(), kEnemyHalfWidth, kEnemyHalfWidth});
  }
  t.position = object.transform().Position();
  t.labelShown = shown;
  t.seenAt = looks_;
}

void SceneSight::SeeChunk(GameObject& object, float dt) {
  Vec3 p = object.transform().Position();
  Tracked& t = tracked_[KeyOf(object.Id())];
  if (!roadSpeedSeen_ && t.seenAt == looks_ - 1 && dt > 0.0f) {
    roadSpeed_ = (t.position.z - p.z) / dt;
    roadSpeedSeen_ = true;
  }
  t.position = p;
  t.seenAt = looks_;
}

void SceneSight::LookAtScreen(const UiSystem& ui) {
  const std::vector<UiNode>& nodes = ui.Nodes();
  const GameObject* panel = nullptr;
  float screenArea = 0.0f;
  for (const UiNode& node : nodes) {
    if (!node.object->ActiveInHierarchy() || !node.screenSpace) continue;
    Vec2 size = node.canvas ? node.canvas->ScreenSize() : Vec2(0.0f);
    screenArea = size.x * size.y;
    if (!panel && node.image && screenArea > 0.0f && node.rect.Width() * node.rect.Height() >= kPanelShare * screenArea &&
        ShowsInItsMiddle(*node.image))
      panel = node.object;
  }
  // The picture may be the panel's backdrop, with the buttons beside it on the panel.
  if (panel && panel->Parent() && !panel->Parent()->GetComponent<Canvas>()) panel = panel->Parent();
  panelShowing_ = panel != nullptr;
  for (const UiNode& node : nodes) {
    if (!node.object->ActiveInHierarchy() || !node.screenSpace) continue;
    if (node.label && node.label->Id() == VarSaver::Run().hud.money) money_ = NumberIn(node.label->Text());
    if (!node.button || !node.button->CanClick()) continue;
    if (panel) {
      if (node.object == panel || node.object->IsChildOf(panel)) panelButtons_.push_back({node.object->Path(), node.rect.Center()});
      continue;
    }
    const HudSlots::Upgrade* slot = UpgradeSlotOf(*node.button);
    const TextLabel* cost = slot ? SlotLabel(nodes, slot->price) : nullptr;
    if (!cost) continue;
    Upgrade u;
    u.path = node.object->Path();
    u.name = slot->name;
    u.centre = node.rect.Center();
    u.lit = LooksLit(node.image);
    u.cost = NumberIn(cost->Text());
    if (const TextLabel* level = SlotLabel(nodes, slot->level)) u.level = NumberIn(level->Text());
    upgrades_.push_back(std::move(u));
  }
}

// Whatever was not seen this time is gone (destroyed, or out of the scene).
void SceneSight::Forget() {
  for (auto it = tracked_.begin(); it != tracked_.end();) {
    if (it->second.seenAt != looks_)
      it = tracked_.erase(it);
    else
      ++it;
  }
}

}  // namespace lf
