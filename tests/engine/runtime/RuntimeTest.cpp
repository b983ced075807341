#include "engine/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "engine/store/Store.h"
#include "engine/time/Time.h"

namespace lf {
namespace {

// Records its own end in a log shared by the test, so the order of teardown shows.
std::vector<std::string>* g_ends = nullptr;

template <char Name>
struct Service {
  ~Service() {
    if (g_ends) g_ends->push_back(std::string(1, Name));
  }
  int value = 0;
};

// Made while another service is being made, as a façade may do.
struct Dependent {
  Dependent() { Runtime::Current().Get<Service<'a'>>().value = 7; }
  ~Dependent() {
    if (g_ends) g_ends->push_back("dependent");
  }
};

TEST(Runtime, MakesEachServiceOnceOnFirstUse) {
  Runtime runtime;
  EXPECT_EQ(runtime.Find<Service<'a'>>(), nullptr);
  Service<'a'>& first = runtime.Get<Service<'a'>>();
  first.value = 3;
  EXPECT_EQ(&runtime.Get<Service<'a'>>(), &first);
  EXPECT_EQ(runtime.Find<Service<'a'>>(), &first);
  EXPECT_EQ(runtime.Get<Service<'a'>>().value, 3);
  EXPECT_EQ(runtime.ServiceCount(), 1u);
}

TEST(Runtime, EndsItsServicesNewestFirst) {
  std::vector<std::string> ends;
  g_ends = &ends;
  {
    Runtime runtime;
    runtime.Get<Service<'b'>>();
    runtime.Get<Dependent>();  // makes 'a' inside its own making
    runtime.Get<Service<'c'>>();
  }
  g_ends = nullptr;
  EXPECT_EQ(ends, (std::vector<std::string>{"c", "dependent", "a", "b"}));
}

TEST(Runtime, NestedRuntimeHidesTheOuterOneUntilItEnds) {
  Runtime& outer = Runtime::Current();
  outer.Get<Service<'a'>>().value = 1;
  {
    Runtime inner;
    EXPECT_EQ(&Runtime::Current(), &inner);
    EXPECT_EQ(Runtime::Current().Get<Service<'a'>>().value, 0);
    Runtime::Current().Get<Service<'a'>>().value = 2;
  }
  EXPECT_EQ(&Runtime::Current(), &outer);
  EXPECT_EQ(Runtime::Current().Get<Service<'a'>>().value, 1);
}

// The cached lookup follows the current runtime, and never hands out a service that has gone.
TEST(Runtime, ServiceFollowsTheCurrentRuntimeAndItsEnd) {
  Runtime::Service<Service<'d'>>().value = 1;
  {
    Runtime inner;
    EXPECT_EQ(Runtime::FindService<Service<'d'>>(), nullptr);
    Runtime::Service<Service<'d'>>().value = 2;
    EXPECT_EQ(Runtime::FindService<Service<'d'>>(), &inner.Get<Service<'d'>>());
  }
  EXPECT_EQ(Runtime::Service<Service<'d'>>().value, 1);
  {
    // A runtime made where the last one was gets none of its services.
    auto first = std::make_unique<Runtime>();
    Runtime::Service<Service<'e'>>().value = 5;
    first.reset();
    Runtime second;
    EXPECT_EQ(Runtime::FindService<Service<'e'>>(), nullptr);
    EXPECT_EQ(Runtime::Service<Service<'e'>>().value, 0);
  }
}

// The façades start from a fresh state in a new runtime, whatever the one before left.
TEST(Runtime, FacadesStartFreshInANewRuntime) {
  Time::SetTimeScale(0.0f);
  Time::BeginFrame(0.5f);
  Store::SetInt("left behind", 1);
  Random::Seed(99);
  const int afterSeed = Random::Range(0, 1 << 30);
  {
    Runtime fresh;
    EXPECT_EQ(Time::FrameCount(), 0u);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(Store::HasKey("left behind"));
    Random::Seed(99);
    EXPECT_EQ(Random::Range(0, 1 << 30), afterSeed);
  }
  EXPECT_EQ(Time::FrameCount(), 1u);
  EXPECT_TRUE(Store::HasKey("left behind"));
}

}  // namespace
}  // namespace lf
