/*
 * A hit sets one strength to 1, Update runs it down linearly to 0, and Show writes it into the
 * alpha and enabled state of the images gathered in Awake.
 */
#include "game/feedback/ScreenFlash.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"

namespace lf {

void ScreenFlash::VisitFields(FieldVisitor& v) {
  Field(v, "color", color);
  Field(v, "seconds", seconds);
}

void ScreenFlash::Awake() {
  gameObject().GetComponentsInChildren(_images, true);
  if (_images.empty()) Log::Warning("ScreenFlash: \"%s\" has no Image; nothing flashes", gameObject().Path().c_str());
  Own(EventManager::AddListener<PlayerTakeDamageEvent, &ScreenFlash::OnPlayerTakeDamage>(this));
  // The strength is still 0 here, so this disables the images until the first hit.
  Show();
}

void ScreenFlash::OnPlayerTakeDamage(GameEvent&) {
  // A hit during a fade starts again from full; strengths do not add up.
  _strength = 1.0f;
  Show();
}

void ScreenFlash::Update() {
  if (_strength <= 0.0f) return;
  // With `seconds` 0.25, a frame of 0.05 s takes off 0.2. A duration of 0 or less clears at the
  // next update, without dividing by it.
  _strength = seconds > 0.0f ? std::max(0.0f, _strength - Time::UnscaledDeltaTime() / seconds) : 0.0f;
  Show();
}

void ScreenFlash::Show() {
  for (Image* image : _images) {
    image->color = Vec4(Vec3(color), color.a * _strength);
    image->SetEnabled(_strength > 0.0f);
  }
}

}  // namespace lf
