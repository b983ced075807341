#pragma once
// SettingsChangedEvent: the player changed a setting; it is in the store already, so whoever
// follows a setting reads it again.
#include "game/core/GameEvent.h"

namespace lf {

class SettingsChangedEvent final : public GameEvent {
  LF_EVENT(SettingsChangedEvent)
};

}  // namespace lf
