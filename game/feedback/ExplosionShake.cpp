/*
 * Adds level to the scene's shake on every enable, not only the first.
 */
#include "game/feedback/ExplosionShake.h"

#include "game/feedback/CameraShake.h"

namespace lf {

void ExplosionShake::VisitFields(FieldVisitor& v) { Field(v, "level", level); }

void ExplosionShake::OnEnable() { CameraShake::Add(scene(), level); }

}  // namespace lf
