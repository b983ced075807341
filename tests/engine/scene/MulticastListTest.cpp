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

// A list of entries named by one letter, each owned by its connection. A raise writes each
// name it calls; an entry may carry a one-shot script of list operations that runs when it is
// called:
//   +x / -x   add x / disconnect x's connection    !   raise again (nested)    clear   Clear()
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
        connections[op[1]] = list.Add({op[1]});
      } else {
        connections[op[1]].Disconnect();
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
  std::map<char, Connection> connections;  // the latest one of each name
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
  Connection a = owned->Add({'a'});
  Connection b = owned->Add({'b'});
  std::string called;
  owned->Raise([&](const Named& e) {
    called += e.name;
    owned.reset();  // the sanitizers see any later use of the list or its entries
    b.Disconnect();
  });
  EXPECT_EQ(called, "a");
}

// The connections outlive their list, dropped in every state it can leave them in.
TEST_F(MulticastListTest, AConnectionOutlivingItsListIsHarmless) {
  Connection idle, raised, cleared;
  {
    MulticastList<Named> gone;
    idle = gone.Add({'a'});
    raised = gone.Add({'b'});
  }
  {
    MulticastList<Named> cleared_list;
    cleared = cleared_list.Add({'c'});
    cleared_list.Clear();
    EXPECT_TRUE(cleared_list.Empty());
    Connection after = cleared_list.Add({'d'});
    cleared.Disconnect();
    EXPECT_EQ(cleared_list.Count(), 1u) << "a connection from before Clear removes nothing after it";
  }
  auto list = std::make_unique<MulticastList<Named>>();
  Connection late = list->Add({'e'});
  list->Raise([&](const Named&) { list.reset(); });
  EXPECT_TRUE(idle.Held());
  idle.Disconnect();
  raised = Connection();
  late.Disconnect();
  EXPECT_FALSE(late.Held());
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

TEST_F(MulticastListTest, AConnectionRemovesItsOwnEntryAmongEqualOnes) {
  Connection first = list.Add({'a'});
  Connection b = list.Add({'b'});
  Connection second = list.Add({'a'});
  EXPECT_EQ(Raised(), "aba");
  Connection moved = std::move(second);
  EXPECT_FALSE(second.Held());
  first.Disconnect();
  EXPECT_EQ(Raised(), "ba");
  first.Disconnect();  // twice: nothing more
  EXPECT_EQ(list.Count(), 2u);
  moved = Connection();  // assigning over a connection drops its entry
  EXPECT_EQ(Raised(), "b");
  EXPECT_TRUE(list.Contains([](const Named& e) { return e.name == 'b'; }));
  EXPECT_FALSE(list.Contains([](const Named& e) { return e.name == 'a'; }));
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
  std::map<char, Connection> connections;
  Connection added;
  enum class Act { None, Nest, RemoveTwo, AddOne } act = Act::None;
  int calls = 0;
  auto raise = [&](auto& self) -> void {
    list.Raise([&](const Named&) {
      ++calls;
      switch (std::exchange(act, Act::None)) {
        case Act::None: break;
        case Act::Nest: self(self); break;
        case Act::RemoveTwo:
          connections['a'].Disconnect();
          connections['c'].Disconnect();
          break;
        case Act::AddOne: added = list.Add({'a'}); break;
      }
    });
  };
  auto allocationsDuring = [&](Act a) {
    act = a;
    return test::AllocationsDuring([&] { raise(raise); });
  };
  // The counter sees the list's own allocations, so a zero below means something.
  EXPECT_GT(test::AllocationsDuring([&] {
              for (char c : std::string("abcd")) connections[c] = list.Add({c});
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
