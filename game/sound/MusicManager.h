#pragma once
// MusicManager: plays the tune of the ambience in force, its boss variant while a boss is on
// the road, and nothing after game over. Tracks go in the order of the ambiences (0 meadow,
// 1 desert, 2 snow); an ambience past the end of a list takes that list's last track.
//
//   Awake      subscribes.
//   Start      plays the tune of the ambience applied last (VarSaver), so a reload picks up
//              where the run is; a track already playing goes on without a restart.
//   OnDestroy  the music plays on into the next scene, which picks its own.
#include <vector>

#include "engine/audio/MusicTrack.h"
#include "engine/scene/Component.h"

namespace lf {

class GameEvent;

class MusicManager : public Component {
  LF_COMPONENT(MusicManager)
 public:
  std::vector<AssetRef<MusicTrack>> ambienceTracks;
  std::vector<AssetRef<MusicTrack>> bossTracks;

  void VisitFields(FieldVisitor& v) override;

  void Awake() override;
  void Start() override;

  void OnAmbienceChange(GameEvent&) { PlayCurrent(); }
  void OnBossSpawn(GameEvent&);
  void OnBossDeath(GameEvent&);
  void OnGameOver(GameEvent&);

  // The track the current state asks for; null after game over.
  const MusicTrack* Wanted() const;

 private:
  void PlayCurrent();

  bool _bossOn = false;
  bool _over = false;
};

}  // namespace lf
