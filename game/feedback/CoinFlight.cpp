/*
 * Runs pooled coin images from a point on the screen to the target label. The event handlers find
 * a start with StartOf and claim a coin with Launch; LateUpdate then moves the active coins and
 * hides those that arrive. _flights lies parallel to the pool's items, so one index serves both.
 * OnBossDeath relies on the point OnEnemyKilled stored, so the kill event must come first.
 */
#include "game/feedback/CoinFlight.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"

namespace lf {

void CoinFlight::VisitFields(FieldVisitor& v) {
  Field(v, "player", player);
  Field(v, "target", target);
  Field(v, "coinSprite", coinSprite, kMayBeEmpty);
  Field(v, "color", color);
  Field(v, "poolSize", poolSize);
  Field(v, "size", size);
  Field(v, "seconds", seconds);
  Field(v, "startHeight", startHeight);
  Field(v, "bossCoins", bossCoins);
  Field(v, "burstRadius", burstRadius);
  Field(v, "burstSeconds", burstSeconds);
  Field(v, "stagger", stagger);
}

void CoinFlight::Awake() {
  _pool.Fill(gameObject(), "Flying Coin", poolSize);
  _flights.resize(_pool.Items().size());
  for (auto& item : _pool.Items()) {
    item.part->sprite = coinSprite;
    item.part->color = color;
    item.part->raycastTarget = false;
    item.part->preserveAspect = true;
  }
  Own(EventManager::AddListener<MoneyCollectEvent, &CoinFlight::OnMoneyCollect>(this));
  Own(EventManager::AddListener<EnemyKilledEvent, &CoinFlight::OnEnemyKilled>(this));
  Own(EventManager::AddListener<BossDeathEvent, &CoinFlight::OnBossDeath>(this));
}

void CoinFlight::OnMoneyCollect(GameEvent&) {
  Vec2 start;
  if (StartOf(player.Get(), start)) Launch(start);
}

void CoinFlight::OnEnemyKilled(EnemyKilledEvent& e) {
  // A failed StartOf leaves _lastKill at its old value, so the flag is what tells OnBossDeath
  // whether the point counts.
  _lastKillShown = StartOf(e.Transform.Get(), _lastKill);
  if (_lastKillShown) Launch(_lastKill);
}

// The boss's kill came just before its death, with the wreck's place on the screen.
void CoinFlight::OnBossDeath(GameEvent&) {
  if (!_lastKillShown) return;
  // For 6 coins turn is 60 degrees. The max avoids a division by zero when bossCoins is 0.
  const float turn = 2.0f * std::numbers::pi_v<float> / static_cast<float>(std::max(bossCoins, 1));
  for (int i = 0; i < bossCoins; ++i) {
    Flight* flight = Launch(_lastKill);
    if (!flight) return;
    float angle = turn * (static_cast<float>(i) + 0.6f * _scatter.Next());
    flight->scatter = Vec2(std::cos(angle), std::sin(angle)) * burstRadius * (0.55f + 0.45f * _scatter.Next());
    // Later coins wait longer at their scatter point: with the default times coin 0 leaves at 0.3
    // seconds and coin 5 at 0.5.
    flight->burst = burstSeconds + stagger * static_cast<float>(i);
  }
}

float CoinFlight::Scale() const {
  const Canvas* canvas = gameObject().GetComponent<Canvas>();
  return canvas && canvas->ScaleFactor() > 0.0f ? canvas->ScaleFactor() : 1.0f;
}

bool CoinFlight::StartOf(const GameObject* from, Vec2& start) const {
  const Camera* camera = Camera::Main(&scene());
  if (!from || !camera) return false;
  Vec3 screen = camera->WorldToScreenPoint(from->transform().Position() + Vec3(0.0f, startHeight, 0.0f));
  // A depth of 0 or less is at or behind the camera, where the projected x and y are no use.
  if (screen.z <= 0.0f) return false;
  start = Vec2(screen.x, screen.y) / Scale();
  return true;
}

CoinFlight::Flight* CoinFlight::Launch(Vec2 start) {
  if (!target) return nullptr;
  auto* item = _pool.Take();
  if (!item) return nullptr;
  Flight& flight = _flights[static_cast<size_t>(item - _pool.Items().data())];
  // Overwrites scatter and burst too, so a coin reused after a shower flies straight in.
  flight = {start, Vec2(0.0f), 0.0f};
  item->rect->anchoredPosition = start;
  item->rect->sizeDelta = Vec2(size);
  return &flight;
}

void CoinFlight::LateUpdate() {
  if (!target) return;
  const Vec2 end = target->Rect().Center() / Scale();
  for (size_t i = 0; i < _pool.Items().size(); ++i) {
    auto& item = _pool.Items()[i];
    if (!item.object->ActiveSelf()) continue;
    item.age += Time::UnscaledDeltaTime();
    const Flight& flight = _flights[i];
    const Vec2 out = flight.start + flight.scatter;
    if (item.age < flight.burst) {
      float u = burstSeconds > 0.0f ? std::min(item.age / burstSeconds, 1.0f) : 1.0f;
      // Fast at first, then slowing: halfway through burstSeconds the coin has covered 0.75 of the
      // way out.
      item.rect->anchoredPosition = flight.start + flight.scatter * (1.0f - (1.0f - u) * (1.0f - u));
      continue;
    }
    // A plain coin's burst is 0, so its flight starts at once.
    float t = seconds > 0.0f ? (item.age - flight.burst) / seconds : 1.0f;
    if (t >= 1.0f) {
      item.object->SetActive(false);
      continue;
    }
    float eased = t * t;  // it sets off slowly and arrives quickly, like it is pulled in
    item.rect->anchoredPosition = out + (end - out) * eased;
    // Shrinks toward half size: 44 becomes 38.5 at t 0.5 and nears 22 on arrival.
    item.rect->sizeDelta = Vec2(size * (1.0f - 0.5f * eased));
  }
}

}  // namespace lf
