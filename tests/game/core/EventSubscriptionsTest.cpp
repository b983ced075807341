/*
 * Checks that an EventSubscriptions member takes its handlers out of the static EventManager when
 * the component holding it goes away. A Subscriber adds two handlers in Awake; the fixture loads
 * it into a scene, and the tests destroy, unload, reload or clone it and then count what the
 * manager still holds. The manager outlives any one test, so the fixture empties it before and
 * after. The last test uses the member on its own, with no scene.
 */
#include "game/core/EventSubscriptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace lf {
namespace {

class PingEvent final : public GameEvent {
  LF_EVENT(PingEvent)
};

class PongEvent final : public GameEvent {
  LF_EVENT(PongEvent)
};

// Subscribes in Awake and has no OnDestroy: nothing but the member removes its handlers.
class Subscriber : public Component {
  LF_COMPONENT(Subscriber)
 public:
  void Awake() override {
    // Both forms of Add are used, the method as a template argument and as a call argument, so the
    // teardown cases cover removal for either.
    _subscriptions.Add<PingEvent, &Subscriber::OnPing>(this);
    _subscriptions.Add<PongEvent>(this, &Subscriber::OnPong);
  }
  void OnPing(PingEvent&) { ++pings; }
  void OnPong(PongEvent&) { ++pongs; }

  int pings = 0;
  int pongs = 0;
  EventSubscriptions _subscriptions;
};

class EventSubscriptionsTest : public ::testing::Test {
 protected:
  void SetUp() override { EventManager::Clear(); }
  void TearDown() override {
    // The scene goes first, so the components remove their own handlers before the manager is
    // emptied.
    engine.scene().Unload();
    EventManager::Clear();
  }

  Subscriber& LoadSubscriber() {
    engine.scene().Load([this](Scene& s) {
      object = s.CreateObject("Subscriber");
      subscriber = object->AddComponent<Subscriber>();
    });
    return *subscriber;
  }

  Engine engine;
  GameObject* object = nullptr;
  Subscriber* subscriber = nullptr;
  PingEvent ping;
};

struct TeardownCase {
  const char* name;
  std::function<void(Scene&, GameObject&, Subscriber&)> tearDown;
  // GoogleTest finds this by argument lookup and prints the name; otherwise a failing case would
  // show up as raw bytes.
  friend void PrintTo(const TeardownCase& c, std::ostream* os) { *os << c.name; }
};

class EventSubscriptionsTeardownTest : public EventSubscriptionsTest,
                                       public ::testing::WithParamInterface<TeardownCase> {};

TEST_P(EventSubscriptionsTeardownTest, LeavesNoHandlerWithoutAHandWrittenRemoval) {
  Subscriber& s = LoadSubscriber();
  EventManager::Broadcast(ping);
  ASSERT_EQ(s.pings, 1);
  // Counts event classes, not handlers: PingEvent and PongEvent make 2.
  ASSERT_EQ(EventManager::SubscribedClassCount(), 2u);

  GetParam().tearDown(engine.scene(), *object, s);
  // A whole frame passes before the count, so a destruction carried out during the frame is
  // accepted as well as one done at once.
  engine.Frame(0.1f);
  EXPECT_EQ(EventManager::SubscribedClassCount(), 0u);
  EventManager::Broadcast(ping);  // would call into a freed component (the sanitizers see it)
}

INSTANTIATE_TEST_SUITE_P(
    EventSubscriptions, EventSubscriptionsTeardownTest,
    ::testing::Values(
        TeardownCase{"ObjectDestroyed", [](Scene& scene, GameObject& o, Subscriber&) { scene.Destroy(&o); }},
        TeardownCase{"ComponentDestroyed", [](Scene& scene, GameObject&, Subscriber& s) { scene.Destroy(&s); }},
        TeardownCase{"ObjectDestroyedImmediately",
                     [](Scene& scene, GameObject& o, Subscriber&) { scene.DestroyImmediate(&o); }},
        TeardownCase{"SceneUnloaded", [](Scene& scene, GameObject&, Subscriber&) { scene.Unload(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventSubscriptionsTest, ReloadLeavesOnlyTheNewComponentsHandlers) {
  LoadSubscriber();
  engine.scene().RequestReload();
  engine.Frame(0.1f);
  // The fixture's pointer belongs to the component from before the reload, so the new one is
  // looked up by name.
  Subscriber* reloaded = engine.scene().Find("Subscriber")->GetComponent<Subscriber>();
  EXPECT_EQ(EventManager::ListenerCount<PingEvent>(), 1u);
  EventManager::Broadcast(ping);
  EXPECT_EQ(reloaded->pings, 1);
}

TEST_F(EventSubscriptionsTest, ACloneStartsEmptyAndLeavesTheOriginalsHandlers) {
  Subscriber& original = LoadSubscriber();
  GameObject* copy = engine.scene().Instantiate(*object);
  auto* cloned = copy->GetComponent<Subscriber>();
  // Had the clone copied the records, destroying it could take the original's handlers along.
  EXPECT_EQ(cloned->_subscriptions.Count(), 2u) << "only what its own Awake added";
  EXPECT_EQ(EventManager::ListenerCount<PingEvent>(), 2u);

  engine.scene().Destroy(copy);
  engine.Frame(0.1f);
  EXPECT_EQ(EventManager::ListenerCount<PingEvent>(), 1u);
  EventManager::Broadcast(ping);
  EXPECT_EQ(original.pings, 1);
}

TEST_F(EventSubscriptionsTest, RecordsEachHandlerOnceAndCanBeUsedAgainAfterRemoveAll) {
  Subscriber receiver;
  // Declared after the receiver, so it is destroyed before the object its handlers point to.
  EventSubscriptions subscriptions;
  subscriptions.Add<PingEvent, &Subscriber::OnPing>(&receiver);
  subscriptions.Add<PingEvent>(&receiver, &Subscriber::OnPing);  // the same handler
  EXPECT_EQ(subscriptions.Count(), 1u);
  EXPECT_EQ(EventManager::ListenerCount<PingEvent>(), 1u);

  subscriptions.RemoveAll();
  EXPECT_EQ(EventManager::SubscribedClassCount(), 0u);
  subscriptions.Add<PongEvent, &Subscriber::OnPong>(&receiver);
  EXPECT_EQ(EventManager::ListenerCount<PongEvent>(), 1u);
  subscriptions.RemoveAll();
  EXPECT_EQ(EventManager::SubscribedClassCount(), 0u);
}

}  // namespace
}  // namespace lf
