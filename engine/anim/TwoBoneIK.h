#pragma once
// TwoBoneIK: bends a chain of two bones (upper arm, forearm, hand) so that its end reaches a
// goal. The elbow bends toward `bendHint` (a world direction; the current elbow when the
// hint is useless). A goal out of reach straightens the chain toward it; a goal closer than
// the chain can fold stops at the fold. Only the rotations of the two upper bones change.
#include "engine/math/Types.h"

namespace lf {

class Transform;

// Moves the end toward `goal`; `weight` 0 leaves the chain, 1 reaches the goal, between
// reaches the point that far from the end's current position toward the goal.
void SolveTwoBoneIK(Transform& upper, Transform& lower, const Transform& end, Vec3 goal, Vec3 bendHint,
                    float weight = 1.0f);

}  // namespace lf
