/*
 * Chooses the music from the game-over flag, the boss flag and the ambience number in VarSaver.
 * The event handlers set their flag, if they have one, and call PlayCurrent, which works the
 * choice out afresh through Wanted.
 */
#include "game/sound/MusicManager.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "game/core/GameEvents.h"
#include "game/core/VarSaver.h"

namespace lf {
namespace {

// Negative indexes are raised to 0 before the cast, since as size_t they would turn huge and
// select the last track. With three tracks, -1 gives 0 and 5 gives 2.
const MusicTrack* Pick(const std::vector<AssetRef<MusicTrack>>& tracks, int index) {
  if (tracks.empty()) return nullptr;
  size_t i = std::min(static_cast<size_t>(std::max(index, 0)), tracks.size() - 1);
  return tracks[i].Get();
}

}  // namespace

void MusicManager::VisitFields(FieldVisitor& v) {
  Field(v, "ambienceTracks", ambienceTracks);
  Field(v, "bossTracks", bossTracks);
}

void MusicManager::Awake() {
  _subscriptions.Add<AmbienceChangeEvent, &MusicManager::OnAmbienceChange>(this);
  _subscriptions.Add<BossSpawnEvent, &MusicManager::OnBossSpawn>(this);
  _subscriptions.Add<BossDeathEvent, &MusicManager::OnBossDeath>(this);
  _subscriptions.Add<GameOverEvent, &MusicManager::OnGameOver>(this);
}

void MusicManager::Start() { PlayCurrent(); }

void MusicManager::OnDestroy() { _subscriptions.RemoveAll(); }

void MusicManager::OnBossSpawn(GameEvent&) {
  _bossOn = true;
  PlayCurrent();
}

void MusicManager::OnBossDeath(GameEvent&) {
  _bossOn = false;
  PlayCurrent();
}

// Nothing here clears _over, so later boss or ambience events still ask for no track.
void MusicManager::OnGameOver(GameEvent&) {
  _over = true;
  PlayCurrent();
}

// A boss with no track of its own falls back to the ambience tune.
const MusicTrack* MusicManager::Wanted() const {
  if (_over) return nullptr;
  const MusicTrack* boss = _bossOn ? Pick(bossTracks, VarSaver::AmbienceNumber) : nullptr;
  return boss ? boss : Pick(ambienceTracks, VarSaver::AmbienceNumber);
}

void MusicManager::PlayCurrent() { Audio::PlayMusic(Wanted()); }

}  // namespace lf
