#pragma once
// AnimatorSetup: the states of an animator, asset kind "animatorSetup", shared by every
// animator that uses it (the girl, the guy, the enemies). Each state names the bool
// parameter that selects it and the procedural pose it plays; the first state whose
// parameter is true plays, else the first state without a parameter.
//
// Lifecycle: OnLoaded checks the values once (logging each fix by name) so animators can
// trust them.
#include <string>
#include <vector>

#include "engine/anim/ProceduralPose.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Fields.h"

namespace lf {

struct AnimatorState {
  std::string name;
  std::string parameter;  // empty: the fallback state
  PoseLegs legs = PoseLegs::Run;
  PoseArms arms = PoseArms::Relaxed;
  float cycleSeconds = 0.62f;  // one stride (two steps) of a running state

  void VisitFields(FieldVisitor& v) {
    Field(v, "name", name);
    Field(v, "parameter", parameter);
    Field(v, "legs", legs);
    Field(v, "arms", arms);
    Field(v, "cycleSeconds", cycleSeconds);
  }
};

class AnimatorSetup : public Asset {
 public:
  std::vector<AnimatorState> states;
  // Bool parameters that no state selects but that game code may set.
  std::vector<std::string> parameters;
  // Seconds a change of state takes to blend in.
  float crossFadeSeconds = 0.15f;

  void VisitFields(FieldVisitor& v) override;
  void OnLoaded() override;
};

template <>
struct AssetKind<AnimatorSetup> {
  static constexpr const char* name = "animatorSetup";
};

}  // namespace lf
