#include "game/feedback/RewardBanner.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerSettings.h"
#include "game/ui/OverlayController.h"

namespace lf {

void RewardBanner::VisitFields(FieldVisitor& v) {
  Field(v, "banner", banner);
  Field(v, "bannerImage", bannerImage);
  Field(v, "title", title);
  Field(v, "line", line);
  Field(v, "confettiLayer", confettiLayer);
  Field(v, "checkpointTitle", checkpointTitle);
  Field(v, "bossTitle", bossTitle);
  Field(v, "checkpointColor", checkpointColor);
  Field(v, "bossColor", bossColor);
  Field(v, "seconds", seconds);
  Field(v, "popSeconds", popSeconds);
  Field(v, "fadeSeconds", fadeSeconds);
  Field(v, "confetti", confetti);
  Field(v, "confettiSpeed", confettiSpeed);
  Field(v, "confettiGravity", confettiGravity);
  Field(v, "confettiSize", confettiSize);
  Field(v, "confettiSeconds", confettiSeconds);
  Field(v, "confettiColors", confettiColors, kMayBeEmpty);
}

void RewardBanner::Awake() {
  if (RectTransform* rect = banner.Get()) {
    _rest.size = rect->sizeDelta;
    rect->gameObject().SetActive(false);
  }
  if (TextLabel* t = title.Get()) {
    _rest.titleSize = t->fontSize;
    _rest.titleColor = t->color;
    _rest.titleOutline = t->outlineColor;
  }
  if (TextLabel* l = line.Get()) {
    _rest.lineSize = l->fontSize;
    _rest.lineColor = l->color;
    _rest.lineOutline = l->outlineColor;
  }
  if (RectTransform* layer = confettiLayer.Get()) _pool.Fill(layer->gameObject(), "Piece", confetti);
  _pieces.resize(_pool.Items().size());
  for (auto& item : _pool.Items()) item.part->raycastTarget = false;
  Own(EventManager::AddListener<PlayerCheckpointCrossEvent, &RewardBanner::OnCheckpointCross>(this));
  Own(EventManager::AddListener<EnemyKilledEvent, &RewardBanner::OnEnemyKilled>(this));
  Own(EventManager::AddListener<BossDeathEvent, &RewardBanner::OnBossDeath>(this));
}

std::string RewardBanner::LevelLine(long long level) { return "Level " + std::to_string(level) + " reached"; }

std::string RewardBanner::BountyLine(int bounty) { return "+" + OverlayController::FormatN0(bounty); }

// The checkpoint counts the level it closes only after its broadcast: the one reached is one more.
void RewardBanner::OnCheckpointCross(PlayerCheckpointCrossEvent&) {
  Show(checkpointTitle, LevelLine(GameManager::CurrentLevelNumber() + 1), checkpointColor);
}

// A boss's bounty is announced with its kill, just before its death.
void RewardBanner::OnEnemyKilled(EnemyKilledEvent& e) { _lastBounty = e.Cost; }

void RewardBanner::OnBossDeath(GameEvent&) { Show(bossTitle, BountyLine(_lastBounty), bossColor); }

// From a third of its size past the whole, landing on it.
float RewardBanner::PopScale(float u) { return 0.3f + 0.7f * u + 0.25f * std::sin(std::numbers::pi_v<float> * u); }

bool RewardBanner::Showing() const { return _age >= 0.0f; }

void RewardBanner::Show(const std::string& heading, const std::string& under, Vec4 color) {
  RectTransform* rect = banner.Get();
  if (!rect) return;
  rect->gameObject().SetActive(true);
  if (TextLabel* t = title.Get()) t->SetText(heading);
  if (TextLabel* l = line.Get()) l->SetText(under);
  _color = color;
  _age = 0.0f;
  SetFade(1.0f, PlayerSettings::ReducedMotion() ? 1.0f : PopScale(0.0f));
  if (!PlayerSettings::ReducedMotion()) Burst();
}

float RewardBanner::CanvasScale() const {
  const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
  return canvas && canvas->ScaleFactor() > 0.0f ? canvas->ScaleFactor() : 1.0f;
}

// The banner's middle in reference pixels from the confetti layer's top-left, from its layout
// (it may not have been laid out yet, just shown); the layer fills the banner's parent.
Vec2 RewardBanner::BannerCentre() const {
  const RectTransform* layer = confettiLayer.Get();
  const RectTransform* rect = banner.Get();
  if (!layer || !rect) return Vec2(0.0f);
  UiRect area{Vec2(0.0f), layer->Rect().Size() / CanvasScale()};
  // As it stands at rest, wherever a pop left its size.
  return rect->ComputeRect(area, 1.0f).Center() + (_rest.size - rect->sizeDelta) * (Vec2(0.5f) - rect->pivot);
}

// Up and out of the banner, in a fan that gravity turns into a shower.
void RewardBanner::Burst() {
  const Vec2 centre = BannerCentre();
  for (int i = 0; i < confetti; ++i) {
    auto* item = _pool.Take();
    if (!item) return;
    Piece& piece = _pieces[static_cast<size_t>(item - _pool.Items().data())];
    float angle = std::numbers::pi_v<float> * (1.05f + 0.9f * _throws.Next());  // the upper half: y runs down
    float speed = confettiSpeed * (0.45f + 0.55f * _throws.Next());
    piece.velocity = Vec2(std::cos(angle), std::sin(angle)) * speed;
    piece.color = confettiColors.empty() ? Vec4(1.0f) : confettiColors[static_cast<size_t>(i) % confettiColors.size()];
    item->part->color = piece.color;
    item->rect->pivot = Vec2(0.5f);
    item->rect->sizeDelta = Vec2(confettiSize, confettiSize * (0.5f + _throws.Next()));
    // From along the banner's top edge, so they are seen at once over it.
    item->rect->anchoredPosition = centre + Vec2((_throws.Next() - 0.5f) * _rest.size.x * 0.9f, -0.5f * _rest.size.y);
  }
}

void RewardBanner::LateUpdate() {
  const float dt = Time::UnscaledDeltaTime();
  AnimateBanner(dt);
  AnimateConfetti(dt);
}

// Pops past its size and settles, holds, then fades.
void RewardBanner::AnimateBanner(float dt) {
  if (_age < 0.0f) return;
  _age += dt;
  RectTransform* rect = banner.Get();
  if (_age >= seconds || !rect) {
    _age = -1.0f;
    if (rect) rect->gameObject().SetActive(false);
    return;
  }
  float scale = 1.0f;
  if (!PlayerSettings::ReducedMotion() && popSeconds > 0.0f && _age < popSeconds) {
    float u = _age / popSeconds;
    scale = PopScale(u);
  }
  float left = seconds - _age;
  float alpha = fadeSeconds > 0.0f ? std::clamp(left / fadeSeconds, 0.0f, 1.0f) : 1.0f;
  SetFade(alpha, scale);
}

void RewardBanner::SetFade(float alpha, float scale) {
  if (RectTransform* rect = banner.Get()) rect->sizeDelta = _rest.size * scale;
  if (Image* image = bannerImage.Get()) image->color = Vec4(Vec3(_color), _color.a * alpha);
  auto fade = [alpha](Vec4 c) { return Vec4(Vec3(c), c.a * alpha); };
  if (TextLabel* t = title.Get()) {
    t->fontSize = _rest.titleSize * scale;
    t->color = fade(_rest.titleColor);
    t->outlineColor = fade(_rest.titleOutline);
  }
  if (TextLabel* l = line.Get()) {
    l->fontSize = _rest.lineSize * scale;
    l->color = fade(_rest.lineColor);
    l->outlineColor = fade(_rest.lineOutline);
  }
}

void RewardBanner::AnimateConfetti(float dt) {
  for (size_t i = 0; i < _pool.Items().size(); ++i) {
    auto& item = _pool.Items()[i];
    if (!item.object->ActiveSelf()) continue;
    item.age += dt;
    if (item.age >= confettiSeconds) {
      item.object->SetActive(false);
      continue;
    }
    Piece& piece = _pieces[i];
    piece.velocity.y += confettiGravity * dt;
    piece.velocity *= std::pow(0.2f, dt);  // paper drags in the air
    item.rect->anchoredPosition += piece.velocity * dt;
    float u = item.age / confettiSeconds;
    item.part->color = Vec4(Vec3(piece.color), piece.color.a * (1.0f - u * u));
  }
}

}  // namespace lf
