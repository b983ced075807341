// The shipped feedback is only seen: a run with it plays out exactly as a run with every piece
// of it switched off, broadcast for broadcast, and its pieces are where they must be.
#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ShippedScene.h"
#include "engine/content/ContentFiles.h"
#include "engine/input/Screen.h"
#include "game/core/EventManager.h"
#include "game/core/EventTrace.h"
#include "game/core/SaveKeys.h"
#include "game/feedback/CoinFlight.h"
#include "game/feedback/DamageNumbers.h"
#include "game/feedback/RewardBanner.h"

namespace lf::test {
namespace {

constexpr const char* kFeedbackTypes[] = {"CameraShake", "ExplosionShake", "HitStop",       "ScreenFlash", "HitFlash",
                                          "DamageNumbers", "CoinFlight",   "UpgradeBounce", "RewardBanner"};

// Every trace line, as --trace writes them.
class Recorder final : public EventManager::Observer {
 public:
  void OnBroadcast(const GameEvent& evt) override {
    std::string line;
    EventTrace::FormatLine(evt, Time::FrameCount(), line);
    lines.push_back(std::move(line));
  }
  std::vector<std::string> lines;
};

// The shipped content with every feedback component switched off.
ContentLoad WithoutFeedback() {
  ContentFiles files = ContentFiles::ReadFolder(ShippedContentDir().string());
  for (auto& [file, text] : files.texts)
    for (const char* type : kFeedbackTypes) {
      const std::string from = std::string("\"") + type + "\": {";
      for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 1))
        text.insert(at + from.size(), "\"enabled\": false, ");
    }
  return LoadContent(files);
}

class ShippedFeedbackTest : public ShippedScene {
 protected:
  void SetUp() override {
    ShippedScene::SetUp();
    if (HasFatalFailure()) return;
    Screen::SetSize(540, 960);
  }
  void TearDown() override {
    EventManager::ClearObservers();
    ShippedScene::TearDown();
    Screen::Reset();
  }

  // `frames` of play from a fresh start past the start panel, of the shipped content or of
  // `other`, as trace lines; `watch` runs after each frame.
  template <class Watch>
  std::vector<std::string> Play(const ContentSet* other, int frames, Watch watch) {
    NewSession();
    Store::SetInt(SaveKeys::FirstLaunch, 0);
    Time::SetTimeScale(1.0f);
    Recorder recorder;
    Connection recording = EventManager::AddObserver(recorder);
    if (other)
      session->Load(*other);
    else
      Load();
    for (int f = 0; f < frames; ++f) {
      Step();
      watch();
    }
    recording.Disconnect();
    return recorder.lines;
  }
};

TEST_F(ShippedFeedbackTest, ChangesNoTraceLine) {
  constexpr int kFrames = 60 * 40;
  ContentLoad plain = WithoutFeedback();
  ASSERT_TRUE(plain.Ok());
  int numbersSeen = 0;
  int coinsSeen = 0;
  int confettiSeen = 0;
  std::vector<std::string> with = Play(nullptr, kFrames, [&] {
    numbersSeen = std::max(numbersSeen, static_cast<int>(Get<DamageNumbers>("Feedback").Shown().size()));
    coinsSeen = std::max(coinsSeen, Get<CoinFlight>("Feedback").Flying());
    confettiSeen = std::max(confettiSeen, Get<RewardBanner>("Rewards").ConfettiFlying());
  });
  std::vector<std::string> without = Play(plain.content.get(), kFrames, [] {});
  // The run did what shows feedback: hits on enemies, kills that pay, hits on the player.
  EXPECT_GT(numbersSeen, 0);
  EXPECT_GT(coinsSeen, 0);
  EXPECT_GT(confettiSeen, 0) << "a checkpoint was crossed, with its banner";
  auto has = [&with](const char* event) {
    return std::any_of(with.begin(), with.end(), [event](const std::string& l) { return l.find(event) != std::string::npos; });
  };
  EXPECT_TRUE(has("EnemyKilledEvent"));
  EXPECT_TRUE(has("PlayerTakeDamageEvent"));
  EXPECT_TRUE(has("PlayerCheckpointCrossEvent"));
  ASSERT_EQ(with.size(), without.size());
  for (size_t i = 0; i < with.size(); ++i) ASSERT_EQ(with[i], without[i]) << "line " << i;
  EXPECT_THAT(Problems(), ::testing::IsEmpty());
}

}  // namespace
}  // namespace lf::test
