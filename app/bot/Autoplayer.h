#pragma once
// Autoplayer: the bot of `--autoplay`. It plays like a fair player from what SceneSight shows:
// it holds the pointer down and drags the character toward the x LaneChooser picks (coins,
// armor and boosters in reach; away from kill zones, water and shots), presses the button of
// any full-screen panel after a moment's look (start, restart), taps through a panel without a
// button or a world that stands still (the tutorial), and at each checkpoint buys upgrades whose
// face is lit and whose price its money covers, while the money lasts: armor while its armor
// is worn down (the purchase fills it up), else the cheapest; so it does again after a
// restart, which gives the checkpoint's money back.
//
// It prints one line per checkpoint, per boss killed and per game over, with what the screen
// shows or what a player could count:
//
//   checkpoint frame=1804 level=2 section=1 money=420 damage=1 health=2 kills=9
//
// The level is the one being played, counted from 1 as the HUD and the reports name it: after
// the first checkpoint, level 2. Level and section start from the saved progress (where the
// player left off) and follow the checkpoints it passes; after a game over the restart goes
// back to the last checkpoint's.
//
//   BeforeFrame(frame)  looks at what the last frame left, then queues this frame's pointer
//                       actions and clicks; call it before every frame, `frame` counting from 1.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "app/bot/LaneChooser.h"
#include "app/bot/SceneSight.h"
#include "engine/math/Types.h"

namespace lf {

class Input;
class Scene;
class UiSystem;

class Autoplayer {
 public:
  struct Start {
    int levelsPlayed = 0;  // checkpoints crossed before
    int section = 0;
  };

  Autoplayer(Input& input, UiSystem& ui, std::FILE* out, Start start);

  void BeforeFrame(Scene& scene, uint64_t frame);

  int Level() const;
  int Section() const { return section_; }
  int Kills() const { return kills_; }
  int Checkpoints() const { return checkpoints_; }
  int BossKills() const { return bossKills_; }
  int GameOvers() const { return gameOvers_; }

 private:
  void Count(uint64_t frame);
  void PrintLine(const char* what, uint64_t frame);
  bool HandlePanel(uint64_t frame);
  bool HandleStillWorld();
  bool BuyUpgrade();
  void Drive();
  void Press(Vec2 at);
  void Release();
  void Tap(Vec2 at);
  bool TapPending();
  Vec2 FreeSpot() const;

  Input& input_;
  UiSystem& ui_;
  std::FILE* out_;
  SceneSight sight_;
  LaneChooser chooser_;

  int level_, section_;  // level_: checkpoints crossed
  int checkpointLevel_, checkpointSection_;
  int kills_ = 0;
  int checkpoints_ = 0;
  int bossKills_ = 0;
  int gameOvers_ = 0;

  bool played_ = false;        // the road has moved in this scene for a while
  int movingFrames_ = 0;
  bool gameOver_ = false;      // this scene's run has ended
  int panelFrames_ = 0;        // how long the panel in view has been looked at
  int stillFrames_ = 0;        // how long the world has stood still
  int upgradeDue_ = 0;         // frames until the checkpoint's purchase (0: none due)
  bool holding_ = false;
  Vec2 pointer_{0.0f};
  std::optional<Vec2> tap_;    // a tap waiting for the pointer to be up
  int idleFrames_ = 0;         // frames left before the next pointer action
  float pixelsPerUnit_;        // learnt: screen pixels of drag per world unit of strafe
  float lastDrag_ = 0.0f;      // pixels dragged before this frame
  float dragShown_ = 0.0f;     // pixels dragged a frame earlier, whose move shows now
  float lastPlayerX_ = 0.0f;
};

}  // namespace lf
