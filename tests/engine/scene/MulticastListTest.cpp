#include "engine/scene/MulticastList.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>

#include "support/AllocationCounter.h"

namespace lf {
namespace {

struct Named {
  char name;
};

// A list of entries named by one letter. A raise writes each name it calls; an entry may
// carry a one-shot script of list operations that runs when it is called:
//   +x / -x   add / remove entry x      !   raise again (nested)      clear   Clear()
class MulticastListTest : public ::testing::Test {
 protected:
  void Run(const std::string& script) {
    std::istringstream in(script);
    for (std::string op; in >> op;) {
      if (op == "!") {
        Raise();
      } else if (op == "clear") {
        list.Clear();
      } else if (op[0] == '+') {
        list.Add({op[1]});
      } else {
        list.RemoveFirst([c = op[1]](const Named& e) { return e.name == c; });
      }
    }
  }
  void Raise() {
    list.Raise([this](const Named& e) {
      calls += e.name;
      auto it = scripts.find(e.name);
      if (it == scripts.end()) return;
      std::string script = std::move(it->second);
      scripts.erase(it);
      Run(script);
    });
  }
  std::string Raised() {
    calls.clear();
    Raise();
    return calls;
  }

  MulticastList<Named> list;
  std::string calls;
  std::map<char, std::string> scripts;
};

// a, b and c are in the list, and `actor` runs `script` once, during the first raise.
struct DuringRaiseCase {
  const char* name;
  char actor;
  const char* script;
  const char* firstRaise;
  const char* secondRaise;
  friend void PrintTo(const DuringRaiseCase& c, std::ostream* os) {
    *os << c.name << ": " << c.actor << " runs \"" << c.script << "\"";
  }
};

class MulticastListDuringRaiseTest : public MulticastListTest,
                                     public ::testing::WithParamInterface<DuringRaiseCase> {};

TEST_P(MulticastListDuringRaiseTest, AddedWaitRemovedStop) {
  const auto& c = GetParam();
  Run("+a +b +c");
  scripts[c.actor] = c.script;
  EXPECT_EQ(Raised(), c.firstRaise);
  EXPECT_EQ(Raised(), c.secondRaise);
}

INSTANTIATE_TEST_SUITE_P(
    MulticastList, MulticastListDuringRaiseTest,
    ::testing::Values(
        DuringRaiseCase{"RemovedLaterEntryIsSkipped", 'a', "-c", "ab", "ab"},
        DuringRaiseCase{"RemovedEarlierEntryGoneNextTime", 'c', "-a", "abc", "bc"},
        DuringRaiseCase{"EntryRemovesItself", 'b', "-b", "abc", "ac"},
        DuringRaiseCase{"AddedEntryWaitsForTheNextRaise", 'a', "+d", "abc", "abcd"},
        DuringRaiseCase{"AddedThenRemovedNeverRuns", 'a', "+d -d", "abc", "abc"},
        DuringRaiseCase{"ReAddedSelfMovesToTheEnd", 'a', "-a +a", "abc", "bca"},
        DuringRaiseCase{"EverythingRemoved", 'a', "-a -b -c", "a", ""},
        DuringRaiseCase{"ClearedListCallsNothingMore", 'b', "clear", "ab", ""},
        DuringRaiseCase{"AddedAfterClearWaits", 'b', "clear +d", "ab", "d"},
        // The nested raise sees the removal; the outer one goes on where it was.
        DuringRaiseCase{"NestedRaiseSkipsRemoved", 'a', "-c !", "aabb", "ab"},
        DuringRaiseCase{"NestedRaiseRunsToEndFirst", 'b', "!", "ababcc", "abc"},
        DuringRaiseCase{"NestedRaiseWaitsForAddedToo", 'a', "+d !", "aabcbc", "abcd"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MulticastListTest, AnEntryMayDestroyTheListItIsCalledFrom) {
  auto owned = std::make_unique<MulticastList<Named>>();
  owned->Add({'a'});
  owned->Add({'b'});
  std::string called;
  owned->Raise([&](const Named& e) {
    called += e.name;
    owned.reset();  // the sanitizers see any later use of the list or its entries
  });
  EXPECT_EQ(called, "a");
}

TEST_F(MulticastListTest, AnExceptionLeavesTheRaiseAndKeepsTheChangesMadeBeforeIt) {
  Run("+a +b +c");
  scripts['a'] = "-c +d";
  EXPECT_THROW(list.Raise([this](const Named& e) {
    calls += e.name;
    if (e.name == 'b') throw std::runtime_error("entry failed");
    Run(std::exchange(scripts[e.name], ""));
  }),
               std::runtime_error);
  EXPECT_EQ(calls, "ab");
  EXPECT_EQ(list.Count(), 3u);
  EXPECT_EQ(Raised(), "abd");
}

TEST_F(MulticastListTest, RemovesTheFirstMatchOrAllMatches) {
  Run("+a +b +a +c +a");
  EXPECT_TRUE(list.RemoveFirst([](const Named& e) { return e.name == 'a'; }));
  EXPECT_EQ(Raised(), "baca");
  EXPECT_EQ(list.RemoveAll([](const Named& e) { return e.name == 'a'; }), 2u);
  EXPECT_FALSE(list.RemoveFirst([](const Named& e) { return e.name == 'a'; }));
  EXPECT_EQ(Raised(), "bc");
  EXPECT_TRUE(list.Contains([](const Named& e) { return e.name == 'c'; }));
  EXPECT_EQ(list.Count(), 2u);
}

TEST_F(MulticastListTest, ACopyStartsEmptyAndAMoveTakesTheEntries) {
  Run("+a +b");
  MulticastList<Named> copy = list;
  EXPECT_TRUE(copy.Empty());
  copy = list;
  EXPECT_TRUE(copy.Empty());
  MulticastList<Named> moved = std::move(list);
  EXPECT_EQ(moved.Count(), 2u);
  std::string called;
  moved.Raise([&](const Named& e) { called += e.name; });
  EXPECT_EQ(called, "ab");
}

// The first entry called acts, without allocating (the scripts of the other tests would).
TEST(MulticastListAllocation, ARaiseAllocatesNothing) {
  MulticastList<Named> list;
  enum class Act { None, Nest, RemoveTwo, AddOne } act = Act::None;
  int calls = 0;
  auto raise = [&](auto& self) -> void {
    list.Raise([&](const Named&) {
      ++calls;
      switch (std::exchange(act, Act::None)) {
        case Act::None: break;
        case Act::Nest: self(self); break;
        case Act::RemoveTwo:
          list.RemoveFirst([](const Named& n) { return n.name == 'a'; });
          list.RemoveFirst([](const Named& n) { return n.name == 'c'; });
          break;
        case Act::AddOne: list.Add({'a'}); break;
      }
    });
  };
  auto allocationsDuring = [&](Act a) {
    act = a;
    return test::AllocationsDuring([&] { raise(raise); });
  };
  // The counter sees the list's own allocations, so a zero below means something.
  EXPECT_GT(test::AllocationsDuring([&] {
              for (char c : std::string("abcd")) list.Add({c});
            }),
            0u);

  EXPECT_EQ(allocationsDuring(Act::None), 0u);
  EXPECT_EQ(allocationsDuring(Act::Nest), 0u) << "nested";
  EXPECT_EQ(allocationsDuring(Act::RemoveTwo), 0u) << "removals during a raise";
  EXPECT_EQ(list.Count(), 2u);
  allocationsDuring(Act::AddOne);  // this one may allocate the added entry
  calls = 0;
  EXPECT_EQ(allocationsDuring(Act::None), 0u) << "after an addition during a raise";
  EXPECT_EQ(calls, 3);
}

}  // namespace
}  // namespace lf
