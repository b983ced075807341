#pragma once
// ResetProcessState: puts back the state that outlives a scene and a test, as a fresh start of
// the game leaves it: no bus subscriptions and no trace observer, an empty store in memory,
// time at frame 0, the random generator seeded with `seed`, and the shared values at their
// first values. Fixtures call it in SetUp so that no test sees what an earlier one left.
// Link lanefire_test_support (tests/support/CMakeLists.txt) for what it calls.
#include <cstdint>

#include "engine/math/Random.h"
#include "engine/store/Store.h"
#include "engine/time/Time.h"
#include "game/core/EventManager.h"
#include "game/core/VarSaver.h"

namespace lf::test {

inline void ResetSharedValues() {
  VarSaver::LevelLength = 0;
  VarSaver::SectionNumber = 0;
  VarSaver::AmbienceNumber = 0;
  VarSaver::Bin = false;
  VarSaver::Run() = RunState{};
  VarSaver::DespawnPoint = ObjectRef{};
}

inline void ResetProcessState(uint64_t seed = Random::kDefaultSeed) {
  EventManager::ClearObservers();
  EventManager::Clear();
  Store::UseMemory();
  Time::Reset();
  Random::Seed(seed);
  ResetSharedValues();
}

}  // namespace lf::test
