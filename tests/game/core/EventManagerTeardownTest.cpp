/*
 * Checks that handlers a component subscribes in Awake leave the static event bus when the
 * component goes away. Subscriber hands its connections to Own, and the tests then destroy,
 * unload, reload or clone it and compare the bus's counts with the pings heard. The last test
 * works on the bus alone, with a connection that is older than a Clear.
 */
#include "game/core/EventManager.h"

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

// Subscribes in Awake and has no OnDestroy: nothing but its teardown drops its handlers.
class Subscriber : public Component {
  LF_COMPONENT(Subscriber)
 public:
  void Awake() override {
    // Uses both forms of AddListener, the member as a template argument and as a call argument, so
    // teardown is checked for each.
    Own(EventManager::AddListener<PingEvent, &Subscriber::OnPing>(this));
    Own(EventManager::AddListener<PongEvent>(this, &Subscriber::OnPong));
  }
  void OnPing(PingEvent&) { ++pings; }
  void OnPong(PongEvent&) { ++pongs; }

  int pings = 0;
  int pongs = 0;
};

class EventManagerTeardownTest : public ::testing::Test {
 protected:
  // The bus is static and outlives a fixture, so it is emptied on both sides of a test; a handler
  // left over would change the counts.
  void SetUp() override { EventManager::Clear(); }
  void TearDown() override {
    engine.scene().Unload();
    EventManager::Clear();
  }

  // Awake has run by the time this returns, so both handlers are subscribed. The reference is good
  // only until the object or its scene is torn down.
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
  friend void PrintTo(const TeardownCase& c, std::ostream* os) { *os << c.name; }
};

class EventManagerTeardownCaseTest : public EventManagerTeardownTest,
                                       public ::testing::WithParamInterface<TeardownCase> {};

// The two subscribed classes are asserted first, so the zero afterwards proves a removal. The
// reference s may dangle once tearDown has run and is not read again.
TEST_P(EventManagerTeardownCaseTest, LeavesNoHandlerWithoutAHandWrittenRemoval) {
  Subscriber& s = LoadSubscriber();
  EventManager::Broadcast(ping);
  ASSERT_EQ(s.pings, 1);
  ASSERT_EQ(EventManager::SubscribedClassCount(), 2u);

  GetParam().tearDown(engine.scene(), *object, s);
  engine.Frame(0.1f);
  EXPECT_EQ(EventManager::SubscribedClassCount(), 0u);
  EventManager::Broadcast(ping);  // would call into a freed component (the sanitizers see it)
}

INSTANTIATE_TEST_SUITE_P(
    EventManagerTeardown, EventManagerTeardownCaseTest,
    ::testing::Values(
        TeardownCase{"ObjectDestroyed", [](Scene& scene, GameObject& o, Subscriber&) { scene.Destroy(&o); }},
        TeardownCase{"ComponentDestroyed", [](Scene& scene, GameObject&, Subscriber& s) { scene.Destroy(&s); }},
        TeardownCase{"ObjectDestroyedImmediately",
                     [](Scene& scene, GameObject& o, Subscriber&) { scene.DestroyImmediate(&o); }},
        TeardownCase{"SceneUnloaded", [](Scene& scene, GameObject&, Subscriber&) { scene.Unload(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventManagerTeardownTest, ReloadLeavesOnlyTheNewComponentsHandlers) {
  LoadSubscriber();
  engine.scene().RequestReload();
  engine.Frame(0.1f);
  // Looked up in the reloaded scene. If the old component's handler had stayed, the ping count
  // below would be 2.
  Subscriber* reloaded = engine.scene().Find("Subscriber")->GetComponent<Subscriber>();
  EXPECT_EQ(EventManager::ListenerCount<PingEvent>(), 1u);
  EventManager::Broadcast(ping);
  EXPECT_EQ(reloaded->pings, 1);
}

// Two ping handlers mean one each for original and clone. Had the clone taken over the original's
// connections, it would own more than 2, or its destruction would silence the original.
TEST_F(EventManagerTeardownTest, ACloneStartsEmptyAndLeavesTheOriginalsHandlers) {
  Subscriber& original = LoadSubscriber();
  GameObject* copy = engine.scene().Instantiate(*object);
  auto* cloned = copy->GetComponent<Subscriber>();
  EXPECT_EQ(cloned->OwnedConnectionCount(), 2u) << "only what its own Awake added";
  EXPECT_EQ(EventManager::ListenerCount<PingEvent>(), 2u);

  engine.scene().Destroy(copy);
  engine.Frame(0.1f);
  EXPECT_EQ(EventManager::ListenerCount<PingEvent>(), 1u);
  EventManager::Broadcast(ping);
  EXPECT_EQ(original.pings, 1);
}

// The second subscription has the same receiver and member as the first, so a Disconnect that
// matched on those alone would wrongly remove it.
TEST_F(EventManagerTeardownTest, AConnectionOutlivingTheBusClearIsHarmless) {
  Subscriber receiver;
  Connection ping = EventManager::AddListener<PingEvent, &Subscriber::OnPing>(&receiver);
  EventManager::Clear();
  Connection again = EventManager::AddListener<PingEvent>(&receiver, &Subscriber::OnPing);
  ping.Disconnect();
  EXPECT_EQ(EventManager::ListenerCount<PingEvent>(), 1u) << "the old connection removes nothing";
  again.Disconnect();
  EXPECT_EQ(EventManager::SubscribedClassCount(), 0u);
}

}  // namespace
}  // namespace lf
