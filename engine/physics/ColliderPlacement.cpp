/*
 * The kind is not stored but follows from which slots are -1; the asserts on each move keep a body
 * slot and a group slot from being set together.
 */
#include "engine/physics/ColliderPlacement.h"

#include <cassert>

namespace lf {

ColliderPlacement::Kind ColliderPlacement::kind() const {
  if (IsPart()) return Kind::Part;
  if (IsChild()) return Kind::Child;
  return Kind::Single;
}

void ColliderPlacement::DriveBy(int body) {
  assert(body >= 0 && "ColliderPlacement::DriveBy: expected a body slot");
  // A part may pass: its old body slot is simply overwritten.
  assert(!IsChild() && "ColliderPlacement::DriveBy: a group's child leaves its group before a body drives it");
  body_ = body;
}

void ColliderPlacement::Release() {
  assert(IsPart() && "ColliderPlacement::Release: expected a body's part");
  // The group slot is already -1 for a part, so this alone makes it single.
  body_ = -1;
}

void ColliderPlacement::Join(int group, int child) {
  assert(group >= 0 && child >= 0 && "ColliderPlacement::Join: expected a group slot and a child index");
  assert(IsSingle() && "ColliderPlacement::Join: a collider joins one group, and only when no body drives it");
  group_ = group;
  child_ = child;
}

void ColliderPlacement::Renumber(int child) {
  assert(IsChild() && child >= 0 && "ColliderPlacement::Renumber: expected a group's child and an index");
  child_ = child;
}

void ColliderPlacement::Leave() {
  assert(IsChild() && "ColliderPlacement::Leave: expected a group's child");
  // Both go together, so a single collider carries no stale child index.
  group_ = -1;
  child_ = -1;
}

}  // namespace lf
