#pragma once
// GameManager: the run's progression reports to the analytics service and the publisher (a
// level is the stretch between two checkpoints, numbered stored "PlayedLevels" + 1), the play
// time of the level in scaled seconds, and the save of the store when the application quits.
//
//   Awake              subscribes; initialises the analytics client.
//   Start              reports the start of the level; starts the play timer.
//   OnApplicationQuit  saves the store.
#include <string>

#include "engine/scene/Component.h"

namespace lf {

class GameOverEvent;
class PlayerCheckpointCrossEvent;

class GameManager : public Component {
  LF_COMPONENT(GameManager)
 public:
  void Awake() override;
  void Start() override;
  void OnApplicationQuit() override;

  void OnGameOver(GameOverEvent& obj);
  void OnCheckPointCross(PlayerCheckpointCrossEvent& obj);

  float PlayTimer() const { return _playTimer; }
  // The level being played as the reports name it, from 1: the stored "PlayedLevels" + 1.
  static long long CurrentLevelNumber();

 private:
  Routine Timer();
  int RoundedPlayTime() const;
  // Publisher reports go through its entry object; without it the report is skipped.
  static void ReportLevelStart(long long level);
  static void ReportLevelFinished(long long level, bool won);

  float _playTimer = 0.0f;
};

}  // namespace lf
