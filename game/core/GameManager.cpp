/*
 * Measures play time and turns checkpoint and game-over events into progression reports. Start
 * reports the opening level and launches the timer; after that the two event handlers send each
 * result to both the analytics client and the publisher. The level number is not kept here but
 * read from the store for each report, so it depends on when "PlayedLevels" is updated.
 */
#include "game/core/GameManager.h"

#include "engine/log/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/services/AnalyticsClient.h"
#include "engine/services/PublisherClient.h"
#include "engine/store/Store.h"
#include "engine/time/Time.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"
#include "game/core/SaveKeys.h"

namespace lf {
namespace {

std::string Numbered(const char* prefix, long long n) { return prefix + std::to_string(n); }

// Logs the skipped report and returns null when there is no client, so callers must test the
// result.
PublisherClient* Publisher(const char* report) {
  PublisherClient* publisher = PublisherClient::Instance();
  if (publisher == nullptr) Log::Warning("GameManager: no publisher client; the %s report is skipped", report);
  return publisher;
}

}  // namespace

void GameManager::Awake() {
  Own(EventManager::AddListener<GameOverEvent, &GameManager::OnGameOver>(this));
  Own(EventManager::AddListener<PlayerCheckpointCrossEvent, &GameManager::OnCheckPointCross>(this));
  AnalyticsClient::Initialize();
}

void GameManager::Start() {
  long long n = CurrentLevelNumber();
  AnalyticsClient::ProgressionEvent(ProgressionStatus::Start, Numbered("Level_", n));
  ReportLevelStart(n);
  StartRoutine(Timer());
}

void GameManager::OnApplicationQuit() {
  if (!Store::Save()) Log::Warning("GameManager: the store could not be saved at quit");
}

// Endless by design: the co_await hands control back each frame, and without it the loop would
// never return.
Routine GameManager::Timer() {
  for (;;) {
    _playTimer += Time::DeltaTime();
    co_await NextFrame();
  }
}

// The checkpoint adds 1 to "PlayedLevels" only after its broadcast, so here n is the level
// just completed.
void GameManager::OnCheckPointCross(PlayerCheckpointCrossEvent&) {
  // With "PlayedLevels" still at 4, n is 5: Level_5 is reported complete and Level_6 started.
  long long n = CurrentLevelNumber();
  AnalyticsClient::ProgressionEvent(ProgressionStatus::Complete, Numbered("Level_", n),
                                    Numbered("PlayTime_", RoundedPlayTime()));
  AnalyticsClient::ProgressionEvent(ProgressionStatus::Start, Numbered("Level_", n + 1));
  ReportLevelFinished(n, true);
  // Reset only after the report has read the time; any earlier and it would send PlayTime_0.
  _playTimer = 0.0f;
}

// Every game over is reported, and the timer goes on until the scene is reloaded.
void GameManager::OnGameOver(GameOverEvent&) {
  long long n = CurrentLevelNumber();
  AnalyticsClient::ProgressionEvent(ProgressionStatus::Fail, Numbered("Level_", n),
                                    Numbered("PlayTime_", RoundedPlayTime()));
  ReportLevelFinished(n, false);
}

// Wider than the stored int, so a store edited to the largest value still counts on.
long long GameManager::CurrentLevelNumber() { return Store::GetInt(SaveKeys::PlayedLevels, 0) + 1LL; }

// Ties go to the even number: 2.5 seconds gives 2, 3.5 gives 4.
int GameManager::RoundedPlayTime() const { return RoundHalfToEven(_playTimer); }

// The publisher's level names start with a small "level_", unlike the "Level_" sent to analytics.
void GameManager::ReportLevelStart(long long level) {
  if (PublisherClient* publisher = Publisher("level start"))
    publisher->ReportLevelStart(Numbered("level_", level), true, "", "");
}

void GameManager::ReportLevelFinished(long long level, bool won) {
  if (PublisherClient* publisher = Publisher("level finished"))
    publisher->ReportLevelFinished(Numbered("level_", level), won ? LevelResult::Win : LevelResult::Lose, "", "", "");
}

}  // namespace lf
