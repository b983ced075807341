/*
 * Sends a player's shape through a checkpoint trigger and checks what follows: the broadcast, the
 * celebration, the count of played levels and the save. CheckpointReceiver listens from before the
 * scene is loaded and changes the section and the store in the middle of the crossing. That lets
 * the tests tell values the gate reads before the broadcast from values it reads afterwards.
 */
#include "game/pickups/CheckPointDetection.h"

#include <climits>

#include "engine/render/ParticleEffect.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/Store.h"
#include "game/core/EventManager.h"
#include "game/core/SaveKeys.h"
#include "game/core/VarSaver.h"
#include "game/pickups/PickupsFixture.h"

namespace lf::test {
namespace {

// Stands in for the checkpoint's receivers: stores a value and advances the section as the
// overlay does, and notes what the checkpoint had done by then.
struct CheckpointReceiver {
  // Registers its own address, so a receiver must stay where it was built. The connection is
  // declared last, so the other members are ready before an event can arrive.
  CheckpointReceiver()
      : listening(EventManager::AddListener<PlayerCheckpointCrossEvent, &CheckpointReceiver::On>(this)) {}
  void On(PlayerCheckpointCrossEvent&) {
    playedLevelsDuring = Store::GetInt(SaveKeys::PlayedLevels, 0);
    effectDuring = effect && effect->IsAlive();
    Store::SetInt(SaveKeys::MoneyTotal, 77);
    // Section 1 becomes 2 and section 2 becomes 0 before the broadcast returns. A gate that read
    // the section afterwards would celebrate after section 1 and not after 2.
    VarSaver::SectionNumber = (VarSaver::SectionNumber + 1) % 3;
  }
  ParticleEffect* effect = nullptr;
  int playedLevelsDuring = -1;
  bool effectDuring = false;
  Connection listening;
};

class CheckPointDetectionTest : public PickupsFixture {
 protected:
  void LoadGate() {
    Load([this](Scene& s) {
      CheckPointDetection* gate = AddTrigger<CheckPointDetection>(s, "Gate");
      auto* effect = s.CreateObject("Celebration")->AddComponent<ParticleEffect>();
      // Only the gate may bring the effect to life, and 10 s is long enough for it to be seen
      // after the crossing's frame.
      effect->playOnAwake = false;
      effect->duration = 10.0f;
      gate->_effect = effect;
      receiver.effect = effect;
      AddPlayerShape(s, "Body");
    });
  }
  void Cross() {
    MoveTo("Body", Vec3(0.0f));
    Step();
  }
  bool Celebrated() const { return receiver.effect->IsAlive(); }

  CheckpointReceiver receiver;
};

struct SectionCase {
  const char* name;
  int sectionBefore;
  bool celebrates;  // the crossing closes section 2 and a new cycle begins
};

class CheckPointSections : public CheckPointDetectionTest, public ::testing::WithParamInterface<SectionCase> {};

TEST_P(CheckPointSections, AnnouncesTheSectionCompletedAndCelebratesOnlyAfterSectionTwo) {
  VarSaver::SectionNumber = GetParam().sectionBefore;
  LoadGate();
  Cross();
  EXPECT_EQ(log.lines, std::vector<std::string>{"PlayerCheckpointCrossEvent Section=" +
                                                std::to_string(GetParam().sectionBefore)});
  EXPECT_FALSE(receiver.effectDuring);
  EXPECT_EQ(Celebrated(), GetParam().celebrates);
}

INSTANTIATE_TEST_SUITE_P(EachSection, CheckPointSections,
                         ::testing::Values(SectionCase{"Zero", 0, false}, SectionCase{"One", 1, false},
                                           SectionCase{"Two", 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The count goes up after the receivers have run, and the save that follows takes their
// writes with it.
TEST_F(CheckPointDetectionTest, CountsTheCrossingAfterTheBroadcastThenSaves) {
  Store::SetInt(SaveKeys::PlayedLevels, 4);
  // Nothing is left pending before the crossing, so no pending writes at the end means the gate
  // saved after the last of them.
  Store::Save();
  LoadGate();
  Cross();
  EXPECT_EQ(receiver.playedLevelsDuring, 4);
  EXPECT_EQ(Store::GetInt(SaveKeys::PlayedLevels, 0), 5);
  EXPECT_EQ(Store::GetInt(SaveKeys::MoneyTotal, 0), 77);
  EXPECT_FALSE(Store::Current().HasPendingWrites());
}

TEST_F(CheckPointDetectionTest, FiresOnceAndCountsOnce) {
  LoadGate();
  Cross();
  MoveTo("Body", kAway);
  Step();
  Cross();
  EXPECT_EQ(log.Of("PlayerCheckpointCrossEvent").size(), 1u);
  EXPECT_EQ(Store::GetInt(SaveKeys::PlayedLevels, 0), 1);
}

TEST_F(CheckPointDetectionTest, PlayedLevelsStaysAtTheLargestCount) {
  // One more would overflow a signed int, which is undefined behaviour, so the gate must stop at
  // INT_MAX.
  Store::SetInt(SaveKeys::PlayedLevels, INT_MAX);
  LoadGate();
  Cross();
  EXPECT_EQ(Store::GetInt(SaveKeys::PlayedLevels, 0), INT_MAX);
}

}  // namespace
}  // namespace lf::test
