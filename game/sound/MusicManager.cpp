/*
 * Derives the wanted track afresh from the ambience number, the boss flag and the game over flag
 * whenever one of them is announced as changed. No event's contents are read, so VarSaver must
 * hold the new ambience before its event is broadcast.
 */
#include "game/sound/MusicManager.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"
#include "game/core/VarSaver.h"

namespace lf {
namespace {

const MusicTrack* Pick(const std::vector<AssetRef<MusicTrack>>& tracks, int index) {
  if (tracks.empty()) return nullptr;
  // Negatives become 0 before the cast, which would otherwise turn them into huge indices. With 3
  // tracks, index 5 gives 2.
  size_t i = std::min(static_cast<size_t>(std::max(index, 0)), tracks.size() - 1);
  return tracks[i].Get();
}

}  // namespace

void MusicManager::VisitFields(FieldVisitor& v) {
  Field(v, "ambienceTracks", ambienceTracks);
  Field(v, "bossTracks", bossTracks);
}

void MusicManager::Awake() {
  Own(EventManager::AddListener<AmbienceChangeEvent, &MusicManager::OnAmbienceChange>(this));
  Own(EventManager::AddListener<BossSpawnEvent, &MusicManager::OnBossSpawn>(this));
  Own(EventManager::AddListener<BossDeathEvent, &MusicManager::OnBossDeath>(this));
  Own(EventManager::AddListener<GameOverEvent, &MusicManager::OnGameOver>(this));
}

void MusicManager::Start() { PlayCurrent(); }

void MusicManager::OnBossSpawn(GameEvent&) {
  _bossOn = true;
  PlayCurrent();
}

void MusicManager::OnBossDeath(GameEvent&) {
  _bossOn = false;
  PlayCurrent();
}

void MusicManager::OnGameOver(GameEvent&) {
  // Nothing here clears this flag, so later boss or ambience events stay silent.
  _over = true;
  PlayCurrent();
}

const MusicTrack* MusicManager::Wanted() const {
  if (_over) return nullptr;
  const MusicTrack* boss = _bossOn ? Pick(bossTracks, VarSaver::AmbienceNumber) : nullptr;
  // Without a boss track, the ambience tune plays on.
  return boss ? boss : Pick(ambienceTracks, VarSaver::AmbienceNumber);
}

void MusicManager::PlayCurrent() { Audio::PlayMusic(Wanted()); }

}  // namespace lf
