/*
 * Swings a UI rect along a sine around the position it had at Awake.
 */
#include "game/ui/DragHint.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"

namespace lf {

void DragHint::Awake() {
  if (auto* rect = gameObject().GetComponent<RectTransform>()) _middle = rect->anchoredPosition;
}

void DragHint::OnEnable() { _seconds = 0.0f; }

void DragHint::Update() {
  // Wrapping by the period keeps the float small, so long waits don't coarsen the motion.
  _seconds = std::fmod(_seconds + Time::UnscaledDeltaTime(), period);
  if (auto* rect = gameObject().GetComponent<RectTransform>())
    rect->anchoredPosition = _middle + Vec2(OffsetAt(_seconds), 0.0f);
}

float DragHint::OffsetAt(float seconds) const {
  constexpr float kTwoPi = 6.28318531f;
  // With the defaults, 0.4 s gives +120 and 1.2 s gives -120.
  return distance * std::sin(kTwoPi * seconds / period);
}

}  // namespace lf
