/*
 * Drives a collider's placement through short sequences of moves and checks the state it ends in.
 * A placement is single, a part driven by a body, or a child at an index in a group, and the
 * table-driven tests replay their moves through one helper on a fresh placement per row. A second
 * test checks when the placement asks its caller to look up a group.
 */
#include "engine/physics/ColliderPlacement.h"

#include <gtest/gtest.h>

#include <vector>

namespace lf::test {
namespace {

using Kind = ColliderPlacement::Kind;

struct Move {
  enum Op { DriveBy, Release, Join, Renumber, Leave } op;
  int a = -1;  // body or group slot, or child index for Renumber
  int b = -1;  // child index for Join
};

// Passes on just the arguments the move takes: Release and Leave use neither a nor b, and only
// Join uses both.
void Apply(ColliderPlacement& p, const Move& m) {
  switch (m.op) {
    case Move::DriveBy: p.DriveBy(m.a); break;
    case Move::Release: p.Release(); break;
    case Move::Join: p.Join(m.a, m.b); break;
    case Move::Renumber: p.Renumber(m.a); break;
    case Move::Leave: p.Leave(); break;
  }
}

struct Case {
  const char* name;
  std::vector<Move> moves;
  Kind kind;
  // Slot 0 is valid for a body, a group and a child index, so -1 stands for none in these three
  // fields.
  int body;
  int group;
  int child;
};

// Rows go between part and child by way of single, with a Release or a Leave first. Renumber
// changes the child index alone: Join(2, 7) then Renumber(4) ends in group 2 at index 4.
const Case kCases[] = {
    {"a new placement is single", {}, Kind::Single, -1, -1, -1},
    {"a body drives a single one", {{Move::DriveBy, 3}}, Kind::Part, 3, -1, -1},
    {"a part passes to another body", {{Move::DriveBy, 3}, {Move::DriveBy, 5}}, Kind::Part, 5, -1, -1},
    {"a part let go is single", {{Move::DriveBy, 3}, {Move::Release}}, Kind::Single, -1, -1, -1},
    {"body slot 0 is a body", {{Move::DriveBy, 0}}, Kind::Part, 0, -1, -1},
    {"a single one joins a group", {{Move::Join, 2, 7}}, Kind::Child, -1, 2, 7},
    {"group slot 0, child 0 is a child", {{Move::Join, 0, 0}}, Kind::Child, -1, 0, 0},
    {"a child takes a hole's index and keeps its group",
     {{Move::Join, 2, 7}, {Move::Renumber, 4}},
     Kind::Child, -1, 2, 4},
    {"a child that leaves is single", {{Move::Join, 2, 7}, {Move::Leave}}, Kind::Single, -1, -1, -1},
    {"a child that left may be driven", {{Move::Join, 2, 7}, {Move::Leave}, {Move::DriveBy, 1}}, Kind::Part, 1, -1, -1},
    {"a part let go may join", {{Move::DriveBy, 1}, {Move::Release}, {Move::Join, 4, 0}}, Kind::Child, -1, 4, 0},
    {"a child rejoins elsewhere after leaving",
     {{Move::Join, 2, 7}, {Move::Leave}, {Move::Join, 6, 1}},
     Kind::Child, -1, 6, 1},
};

TEST(ColliderPlacement, MovesEndWhereTheyLead) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ColliderPlacement p;
    for (const Move& m : c.moves) Apply(p, m);
    EXPECT_EQ(p.kind(), c.kind);
    EXPECT_EQ(p.IsSingle(), c.kind == Kind::Single);
    EXPECT_EQ(p.IsPart(), c.kind == Kind::Part);
    EXPECT_EQ(p.IsChild(), c.kind == Kind::Child);
    EXPECT_EQ(p.Body(), c.body);
    EXPECT_EQ(p.Group(), c.group);
    EXPECT_EQ(p.Child(), c.child);
  }
}

// The group over an object is found by a walk up the hierarchy: a part never pays for it.
TEST(ColliderPlacement, APartWantsNoGroupAndDoesNotLookForOne) {
  struct WantCase {
    const char* name;
    std::vector<Move> moves;
    // The lookup's own answer, 9, or -1 where the lookup must not run.
    int wanted;
    bool looked;
  } const cases[] = {
      {"single", {}, 9, true},
      {"child", {{Move::Join, 2, 0}}, 9, true},
      {"part", {{Move::DriveBy, 3}}, -1, false},
      {"part let go", {{Move::DriveBy, 3}, {Move::Release}}, 9, true},
  };
  for (const WantCase& c : cases) {
    SCOPED_TRACE(c.name);
    ColliderPlacement p;
    for (const Move& m : c.moves) Apply(p, m);
    bool looked = false;
    // The lookup is passed as a callable so that it can be skipped, and the flag shows whether it
    // ran. The child row sits in group 2 yet expects 9, so the answer has to come from the lookup
    // and not from the group it is in.
    EXPECT_EQ(p.GroupWanted([&] {
      looked = true;
      return 9;
    }),
              c.wanted);
    EXPECT_EQ(looked, c.looked);
  }
}

}  // namespace
}  // namespace lf::test
