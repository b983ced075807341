#include "game/feedback/CoinFlight.h"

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
}

void CoinFlight::Awake() {
  _pool.Fill(gameObject(), "Flying Coin", poolSize);
  _starts.resize(_pool.Items().size());
  for (auto& item : _pool.Items()) {
    item.part->sprite = coinSprite;
    item.part->color = color;
    item.part->raycastTarget = false;
    item.part->preserveAspect = true;
  }
  Own(EventManager::AddListener<MoneyCollectEvent, &CoinFlight::OnMoneyCollect>(this));
  Own(EventManager::AddListener<EnemyKilledEvent, &CoinFlight::OnEnemyKilled>(this));
}

void CoinFlight::OnMoneyCollect(GameEvent&) { Launch(player.Get()); }

void CoinFlight::OnEnemyKilled(EnemyKilledEvent& e) { Launch(e.Transform.Get()); }

float CoinFlight::Scale() const {
  const Canvas* canvas = gameObject().GetComponent<Canvas>();
  return canvas && canvas->ScaleFactor() > 0.0f ? canvas->ScaleFactor() : 1.0f;
}

void CoinFlight::Launch(const GameObject* from) {
  const Camera* camera = Camera::Main(&scene());
  if (!from || !camera || !target) return;
  Vec3 screen = camera->WorldToScreenPoint(from->transform().Position() + Vec3(0.0f, startHeight, 0.0f));
  if (screen.z <= 0.0f) return;
  auto* item = _pool.Take();
  if (!item) return;
  Vec2 start = Vec2(screen.x, screen.y) / Scale();
  _starts[static_cast<size_t>(item - _pool.Items().data())] = start;
  item->rect->anchoredPosition = start;
  item->rect->sizeDelta = Vec2(size);
}

void CoinFlight::LateUpdate() {
  if (!target) return;
  const Vec2 end = target->Rect().Center() / Scale();
  for (size_t i = 0; i < _pool.Items().size(); ++i) {
    auto& item = _pool.Items()[i];
    if (!item.object->ActiveSelf()) continue;
    item.age += Time::UnscaledDeltaTime();
    float t = seconds > 0.0f ? item.age / seconds : 1.0f;
    if (t >= 1.0f) {
      item.object->SetActive(false);
      continue;
    }
    float eased = t * t;  // it sets off slowly and arrives quickly, like it is pulled in
    item.rect->anchoredPosition = _starts[i] + (end - _starts[i]) * eased;
    item.rect->sizeDelta = Vec2(size * (1.0f - 0.5f * eased));
  }
}

}  // namespace lf
