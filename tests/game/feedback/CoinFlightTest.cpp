/*
 * Runs the coin flight in a live scene, frame by frame, and checks where coins start, where they
 * head and when they are gone. LoadFlight puts the component and a money label on the feedback
 * canvas; the tests then broadcast money, kill and boss-death events and find the coins again
 * through Rects and Coin. The events are shared instances, so a payload set for one broadcast
 * stays until it is changed.
 */
#include "game/feedback/CoinFlight.h"

#include <gtest/gtest.h>

#include "FeedbackFixture.h"
#include "engine/ui/RectTransform.h"
#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"

namespace lf::test {
namespace {

class CoinFlightTest : public FeedbackFixture {
 protected:
  void LoadFlight() {
    Load([this](Scene& s) {
      player = s.CreateObject("Player");
      label = canvas->gameObject().AddChild("Money")->AddComponent<RectTransform>();
      label->anchorMin = label->anchorMax = Vec2(0.5f, 0.0f);
      label->pivot = Vec2(0.5f, 0.0f);
      label->anchoredPosition = Vec2(0.0f, 22.0f);
      flight = canvas->gameObject().AddComponent<CoinFlight>();
      flight->player = player;
      flight->target = label;
      flight->poolSize = 24;  // room for a boss's shower
    });
    Step();
  }
  // Picks the first active rect that is not the label, so it names one certain coin only while a
  // single one flies. After the failure the label merely gives the reference something valid, as
  // ADD_FAILURE does not stop the test.
  RectTransform& Coin() {
    for (auto* r : Rects())
      if (r->gameObject().ActiveSelf() && r != label) return *r;
    ADD_FAILURE() << "no coin is flying";
    return *label;
  }
  std::vector<RectTransform*> Rects() {
    std::vector<RectTransform*> rects;
    canvas->gameObject().GetComponentsInChildren(rects, true);
    return rects;
  }

  GameObject* player = nullptr;
  RectTransform* label = nullptr;
  CoinFlight* flight = nullptr;
};

TEST_F(CoinFlightTest, ACoinFliesFromThePlayerToTheMoneyLabelAndIsGone) {
  LoadFlight();
  EventManager::Broadcast(GameEventsHandler::Get().MoneyCollectEvent);
  ASSERT_EQ(flight->Flying(), 1);
  Vec2 start = Coin().anchoredPosition;
  // The player stands at the origin, so its coin should start startHeight above that point,
  // projected to the screen.
  Vec3 playerOnScreen = camera->WorldToScreenPoint(Vec3(0.0f, flight->startHeight, 0.0f));
  EXPECT_NEAR(start.x, playerOnScreen.x, 1.0f);  // the canvas scale is 1 on a 540 x 960 screen
  EXPECT_NEAR(start.y, playerOnScreen.y, 1.0f);
  Vec2 goal = label->Rect().Center();
  float distance = glm::distance(start, goal);
  float last = distance;
  for (int f = 0; f < 30; ++f) {
    Step();
    // Coin would report a failure once the coin has landed, so the loop ends first and last keeps
    // the final distance in flight.
    if (!flight->Flying()) break;
    float now = glm::distance(Coin().anchoredPosition, goal);
    EXPECT_LT(now, last) << "frame " << f;
    last = now;
  }
  EXPECT_LT(last, 0.2f * distance) << "it got close before it went";
  Step(10);
  EXPECT_EQ(flight->Flying(), 0);
}

TEST_F(CoinFlightTest, ABountyFliesFromTheEnemyAndOnlyFromSomethingOnScreen) {
  LoadFlight();
  GameObject* enemy = engine.scene().CreateObject("Enemy");
  enemy->transform().SetPosition(Vec3(3.0f, 0.0f, 30.0f));
  auto& killed = GameEventsHandler::Get().EnemyKilledEvent;
  killed.Transform = enemy;
  EventManager::Broadcast(killed);
  ASSERT_EQ(flight->Flying(), 1);
  Vec3 enemyOnScreen = camera->WorldToScreenPoint(Vec3(3.0f, flight->startHeight, 30.0f));
  EXPECT_NEAR(Coin().anchoredPosition.x, enemyOnScreen.x, 1.0f);

  // The camera stands at z -8, so z -20 is behind it. Neither this kill nor the one without a
  // Transform may add a coin, and no frame runs in which the first could land.
  enemy->transform().SetPosition(Vec3(0.0f, 0.0f, -20.0f));  // behind the camera
  EventManager::Broadcast(killed);
  killed.Transform = nullptr;
  EventManager::Broadcast(killed);
  EXPECT_EQ(flight->Flying(), 1);
}

// A boss's kill, then its death: its bounty's coin and a shower that bursts out around the
// wreck, then flies in to the label, every coin gone in the end. A boss killed off screen
// showers nothing.
TEST_F(CoinFlightTest, ABossShowersItsBountyOutOfTheWreckIntoTheLabel) {
  LoadFlight();
  GameObject* boss = engine.scene().CreateObject("Boss");
  boss->transform().SetPosition(Vec3(0.0f, 0.0f, 40.0f));
  auto& events = GameEventsHandler::Get();
  events.EnemyKilledEvent.Transform = boss;
  EventManager::Broadcast(events.EnemyKilledEvent);
  // This event is given no position here; the wreck's place comes from the kill announced just
  // before it, so the order of the two matters.
  EventManager::Broadcast(events.BossDeathEvent);
  ASSERT_EQ(flight->Flying(), 1 + flight->bossCoins);
  const Vec3 wreck = camera->WorldToScreenPoint(Vec3(0.0f, flight->startHeight, 40.0f));
  const Vec2 centre(wreck.x, wreck.y);

  Step(static_cast<int>(flight->burstSeconds / kDt));
  // Out in a ring round the wreck (the bounty's own coin is on its way already).
  int inRing = 0;
  for (auto* r : Rects()) {
    if (!r->gameObject().ActiveSelf() || r == label) continue;
    float d = glm::distance(r->anchoredPosition, centre);
    inRing += d > 0.5f * flight->burstRadius && d <= flight->burstRadius + 1.0f ? 1 : 0;
  }
  EXPECT_EQ(inRing, flight->bossCoins);

  // The last coin of the shower takes longest: the burst, one stagger per coin, then the flight.
  // Truncation loses less than a frame, which the two extra frames make up.
  const int longest = static_cast<int>((flight->burstSeconds + flight->stagger * flight->bossCoins + flight->seconds) / kDt);
  Step(longest + 2);
  EXPECT_EQ(flight->Flying(), 0);

  boss->transform().SetPosition(Vec3(0.0f, 0.0f, -20.0f));  // behind the camera
  EventManager::Broadcast(events.EnemyKilledEvent);
  EventManager::Broadcast(events.BossDeathEvent);
  EXPECT_EQ(flight->Flying(), 0);
}

}  // namespace
}  // namespace lf::test
