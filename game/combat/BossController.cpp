/*
 * Slides the boss from its spawn point to its fighting position with one routine started in Awake.
 */
#include "game/combat/BossController.h"

#include "engine/math/MathUtil.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace lf {

void BossController::VisitFields(FieldVisitor& v) { Field(v, "endPos", endPos); }

void BossController::Awake() { StartRoutine(SetInPosCor(kEntrySeconds)); }

Routine BossController::SetInPosCor(float time) {
  Vec3 start = transform().Position();
  // Only the start is flattened; endPos keeps its own height, so the path climbs when endPos.y is
  // above 0.
  start.y = 0.0f;
  float elapsed = 0.0f;
  while (elapsed < time) {
    transform().SetPosition(Lerp(start, endPos, elapsed / time));
    co_await NextFrame();
    elapsed += Time::DeltaTime();
  }
  transform().SetPosition(endPos);
}

}  // namespace lf
