#pragma once
// ColliderPlacement: where a registered collider lives in the physics world, one of three:
//   single  its own object in Bullet's world;
//   part    its shape is part of a simulated body's compound, and the body moves it;
//   child   its shape is a child of a moving group's compound, and it moves with the group.
// The moves between them, and nothing else:
//   single -> part (DriveBy), part -> part of another body (DriveBy), part -> single (Release),
//   single -> child (Join), child -> child at another index (Renumber), child -> single (Leave).
// A part never joins a group: a group's child becomes a part by leaving the group first.
// A new placement is single. This type only knows where the collider is; the world makes each
// move in Bullet alongside it.
namespace lf {

class ColliderPlacement {
 public:
  enum class Kind { Single, Part, Child };

  Kind kind() const;
  bool IsSingle() const { return body_ < 0 && group_ < 0; }
  bool IsPart() const { return body_ >= 0; }
  bool IsChild() const { return group_ >= 0; }
  // The slot of the body it is part of, else -1.
  int Body() const { return body_; }
  // The slot of the group it is a child of, and its index in the group's compound, else -1.
  int Group() const { return group_; }
  int Child() const { return child_; }
  // The group it belongs in, -1 for none: a part stays out of every group, anything else goes
  // with `groupAbove()`, the nearest group over its object (a walk up, so asked only then).
  template <class GroupAbove>
  int GroupWanted(GroupAbove&& groupAbove) const {
    return IsPart() ? -1 : groupAbove();
  }

  void DriveBy(int body);
  void Release();
  void Join(int group, int child);
  // Bullet filled the hole of a child that left with the last child: this one.
  void Renumber(int child);
  void Leave();

 private:
  int body_ = -1;
  int group_ = -1;
  int child_ = -1;
};

}  // namespace lf
