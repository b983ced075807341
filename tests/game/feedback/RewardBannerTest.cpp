/*
 * Takes the reward banner through a whole showing: hidden, popped up by a checkpoint or a boss's
 * death, then gone with its confetti. LoadBanner builds the layout and wires it into the
 * component; the tests broadcast the shared events and step frames by the component's own
 * durations. The stored level count and the cost in the kill event supply the numbers in the
 * banner's line.
 */
#include "game/feedback/RewardBanner.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "FeedbackFixture.h"
#include "engine/store/Store.h"
#include "engine/ui/RectTransform.h"
#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"
#include "game/core/SaveKeys.h"

namespace lf::test {
namespace {

// The banner as the shipped scene lays it out: a layer for the confetti, then the banner with
// its title and line, under the rewards' canvas.
class RewardBannerTest : public FeedbackFixture {
 protected:
  void SetUp() override {
    FeedbackFixture::SetUp();
    Store::UseMemory();
  }
  void LoadBanner() {
    Load([this](Scene&) {
      GameObject& root = canvas->gameObject();
      auto* layer = root.AddChild("Confetti")->AddComponent<RectTransform>();
      layer->Stretch();
      GameObject* panel = root.AddChild("Banner");
      auto* rect = panel->AddComponent<RectTransform>();
      rect->anchorMin = rect->anchorMax = Vec2(0.5f, 0.0f);
      rect->anchoredPosition = Vec2(0.0f, 250.0f);
      rect->sizeDelta = Vec2(420.0f, 104.0f);
      auto* image = panel->AddComponent<Image>();
      auto* title = panel->AddChild("Title")->AddComponent<TextLabel>();
      title->fontSize = 46.0f;
      auto* line = panel->AddChild("Line")->AddComponent<TextLabel>();
      line->fontSize = 26.0f;
      banner = root.AddComponent<RewardBanner>();
      banner->banner = rect;
      banner->bannerImage = image;
      banner->title = title;
      banner->line = line;
      banner->confettiLayer = layer;
      bannerRect = rect;
      titleLabel = title;
      lineLabel = line;
    });
    Step();
  }
  // Truncates and adds one, so that at least the whole time has passed: 0.91 s is 54.6 frames, cut
  // to 54 and raised to 55.
  int SecondsInFrames(float seconds) const { return static_cast<int>(seconds / kDt) + 1; }

  RewardBanner* banner = nullptr;
  RectTransform* bannerRect = nullptr;
  TextLabel* titleLabel = nullptr;
  TextLabel* lineLabel = nullptr;
};

TEST_F(RewardBannerTest, CheckpointAndBossKillEachGetTheirBannerAndABurst) {
  auto& events = GameEventsHandler::Get();
  struct Case {
    const char* name;
    std::function<void()> happen;
    std::string title;
    std::string line;
  };
  const Case cases[] = {
      {"a checkpoint closing level 3", [&] { EventManager::Broadcast(events.PlayerCheckpointCrossEvent); },
       "CHECKPOINT!", "Level 4 reached"},
      {"a boss worth 1,250",
       [&] {
         // The amount travels with the kill, not with the boss's death, so the kill must be
         // broadcast first.
         events.EnemyKilledEvent.Cost = 1250;
         EventManager::Broadcast(events.EnemyKilledEvent);
         EventManager::Broadcast(events.BossDeathEvent);
       },
       "BOSS DOWN!", "+1,250"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Two levels are done, so level 3 is being played and its checkpoint leads to level 4. The
    // count is still the old one while the event is broadcast.
    Store::SetInt(SaveKeys::PlayedLevels, 2);
    LoadBanner();
    EXPECT_FALSE(bannerRect->gameObject().ActiveSelf()) << "hidden until something is won";
    c.happen();
    EXPECT_TRUE(banner->Showing());
    EXPECT_TRUE(bannerRect->gameObject().ActiveSelf());
    EXPECT_EQ(titleLabel->Text(), c.title);
    EXPECT_EQ(lineLabel->Text(), c.line);
    EXPECT_EQ(banner->ConfettiFlying(), banner->confetti);

    Step(SecondsInFrames(banner->popSeconds));
    EXPECT_NEAR(bannerRect->sizeDelta.x, 420.0f, 1.0f) << "popped and landed on its size";
    EXPECT_NEAR(titleLabel->fontSize, 46.0f, 0.2f);
    Step(SecondsInFrames(banner->seconds));
    EXPECT_FALSE(banner->Showing());
    EXPECT_FALSE(bannerRect->gameObject().ActiveSelf());
    EXPECT_EQ(banner->ConfettiFlying(), 0);
    engine.scene().Unload();
  }
}

// The moment runs in real seconds: a world at time scale 0 (a held picture, the pause) still
// sees it pop and go. The confetti come from the banner's own generator, so the game's random
// sequence is the same with or without it.
TEST_F(RewardBannerTest, RunsInRealTimeAndLeavesTheGamesRandomAlone) {
  LoadBanner();
  Random::Seed(7);
  EventManager::Broadcast(GameEventsHandler::Get().PlayerCheckpointCrossEvent);
  // No frame runs between seeding and drawing, so this number would almost surely differ from the
  // one below if the broadcast itself drew from the shared generator.
  const int afterBanner = Random::Range(0, 1000000);
  Random::Seed(7);
  EXPECT_EQ(Random::Range(0, 1000000), afterBanner);

  Time::SetTimeScale(0.0f);
  Step(SecondsInFrames(banner->seconds));
  // The time scale is static and the fixture's TearDown makes no call to set it back, so it is
  // restored here.
  Time::SetTimeScale(1.0f);
  EXPECT_FALSE(banner->Showing());
}

TEST_F(RewardBannerTest, ConfettiFanOutAboveTheBannerAndFall) {
  LoadBanner();
  EventManager::Broadcast(GameEventsHandler::Get().PlayerCheckpointCrossEvent);
  Step(2);
  const float middle = bannerRect->Rect().Center().y;
  std::vector<RectTransform*> pieces;
  // Only active rects are gathered, the layer's own among them, which is why the loops skip it.
  banner->confettiLayer->gameObject().GetComponentsInChildren(pieces, false);
  int above = 0;
  float lowest = -1e9f;
  for (RectTransform* p : pieces) {
    if (p == banner->confettiLayer.Get()) continue;
    // Canvas y grows downward, so a smaller y is higher up and the lowest piece has the largest y.
    above += p->anchoredPosition.y < middle ? 1 : 0;
    lowest = std::max(lowest, p->anchoredPosition.y);
  }
  EXPECT_EQ(above, banner->confetti) << "thrown upward, out of the banner";
  Step(SecondsInFrames(0.9f));
  float lowestLater = -1e9f;
  // The pointers gathered earlier are read again, so pieces must outlast their flight as hidden
  // objects. If none were still flying, lowestLater would stay at -1e9 and the check would fail.
  for (RectTransform* p : pieces)
    if (p != banner->confettiLayer.Get() && p->gameObject().ActiveSelf()) lowestLater = std::max(lowestLater, p->anchoredPosition.y);
  EXPECT_GT(lowestLater, lowest) << "gravity brings them down";
}

}  // namespace
}  // namespace lf::test
