#include "game/ui/LevelCaption.h"

#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"
#include "game/core/GameManager.h"

namespace lf {

void LevelCaption::Awake() {
  Own(EventManager::AddListener<PlayerCheckpointCrossEvent, &LevelCaption::OnCheckPointCross>(this));
}

void LevelCaption::Start() { Show(GameManager::CurrentLevelNumber()); }

// The checkpoint counts the level it closes only after its broadcast: the next one is one more.
void LevelCaption::OnCheckPointCross(PlayerCheckpointCrossEvent&) { Show(GameManager::CurrentLevelNumber() + 1); }

std::string LevelCaption::Caption(long long level) { return "Level " + std::to_string(level); }

void LevelCaption::Show(long long level) {
  if (TextLabel* text = label.Get()) text->SetText(Caption(level));
}

}  // namespace lf
