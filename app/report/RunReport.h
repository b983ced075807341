#pragma once
// RunReport: the CSV of `--report FILE`, what the balance plots are drawn from. One row per
// thing that happened, each with the state of the run after the frame it happened in:
//
//   frame,seconds,event,level,section,ambience,money,damage,weapon_level,armor_level,
//   income_level,health,max_health,value,where
//
// Events (value and where by event):
//   start        the first frame
//   sample       every ten seconds of play, for the curves over time
//   spawn, boss  an enemy or a boss appeared; value its health, where its kind
//   kill         an enemy died; value its bounty, where its kind
//   boss_death   a boss died; where its kind
//   earn, spend  money went up or down within a run; value the amount
//   upgrade      a bought level went up; value the new level, where damage, armor or income
//   checkpoint   a checkpoint was crossed (level and section are those after it)
//   death        game over; value the health left, where the road chunk under the player and
//                what ended it ("shot" or "zone")
//   hit          an enemy's shot hurt the player; value the milliseconds of the last second in
//                which the shot was in the camera's view, where the road chunk and the shot
//   cause        right after a death: value the milliseconds of the last second before the
//                lose panel in which the shot or zone that killed was in the camera's view,
//                where its name ("?" when none was near)
//   restart      the scene was loaded again after a game over
//   end          the last frame
// `level` is the level being played, from 1 as the services' reports name it (checkpoints
// crossed since the store was emptied, plus one); `seconds` is game time. Money, levels, damage
// and health come from the run state the game publishes (VarSaver::Run()), the rest from the
// broadcasts and what SceneLook finds in the scene.
//
//   Install()   adds itself to the bus's observers, after those already there (the trace),
//               until it is destroyed.
//   AfterFrame  writes the frame's rows; call it after every frame.
//   Finish      writes the end row.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/report/DeathCause.h"
#include "engine/scene/Object.h"
#include "game/core/EventManager.h"

namespace lf {

class Scene;
class GameObject;

class RunReport final : public EventManager::Observer {
 public:
  // Null, with `error` set, when the file cannot be created.
  static std::unique_ptr<RunReport> Create(const std::string& path, std::string& error);
  ~RunReport() override;
  RunReport(const RunReport&) = delete;
  RunReport& operator=(const RunReport&) = delete;

  void Install();
  void OnBroadcast(const GameEvent& evt) override;
  void AfterFrame(Scene& scene);
  void Finish(Scene& scene);
  // True once a row could not be written.
  bool Failed() const { return failed_; }

  static constexpr const char* kHeader =
      "frame,seconds,event,level,section,ambience,money,damage,weapon_level,armor_level,income_level,health,"
      "max_health,value,where";

 private:
  struct Pending {
    const char* event;
    long long value;
    std::string where;
    ObjectId enemy{};  // a spawn's health is read after the frame
  };
  struct State {
    int money = 0;
    int levels[3] = {0, 0, 0};  // damage, armor, income
    bool known = false;
  };

  explicit RunReport(std::FILE* file) : file_(file) {}
  void ReadState(State& out, int& health);
  void Row(const char* event, long long value, const std::string& where);
  void Flush();
  void Fail();

  std::FILE* file_;
  Connection observing_;
  bool failed_ = false;
  std::vector<Pending> pending_;
  State last_;
  ObjectId economy_{};      // the run state's owner of the money: a new one is a new scene
  bool gameOver_ = false;
  bool shotSinceCheck_ = false;
  DeathCause cause_;
  DeathCause::Verdict lastHit_;
  uint64_t lastHitFrame_ = 0;
  uint64_t lastSample_ = 0;
  bool started_ = false;
  int health_ = 0;
  std::string line_;
};

}  // namespace lf
