#include "game/ui/LevelCaption.h"

#include "engine/store/Store.h"
#include "game/core/GameEvents.h"
#include "game/core/SaveKeys.h"

namespace lf {
namespace {

long long StoredLevel() { return Store::GetInt(SaveKeys::PlayedLevels, 0) + 1LL; }

}  // namespace

void LevelCaption::Awake() {
  _subscriptions.Add<PlayerCheckpointCrossEvent, &LevelCaption::OnCheckPointCross>(this);
}

void LevelCaption::Start() { Show(StoredLevel()); }

void LevelCaption::OnDestroy() { _subscriptions.RemoveAll(); }

// The checkpoint counts the level it closes only after its broadcast: the next one is one more.
void LevelCaption::OnCheckPointCross(PlayerCheckpointCrossEvent&) { Show(StoredLevel() + 1); }

std::string LevelCaption::Caption(long long level) { return "Level " + std::to_string(level); }

void LevelCaption::Show(long long level) {
  if (TextLabel* text = label.Get()) text->SetText(Caption(level));
}

}  // namespace lf
