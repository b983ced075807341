/*
 * Loads an animator setup's fields and then corrects, in place, the numbers that would break
 * playback. Problems in the state list itself are only logged, so the states stay as loaded.
 */
#include "engine/anim/AnimatorSetup.h"

#include <cmath>

#include "engine/log/Log.h"

namespace lf {
namespace {

constexpr float kDefaultCycle = 0.62f;
constexpr float kDefaultFade = 0.15f;

}  // namespace

void AnimatorSetup::VisitFields(FieldVisitor& v) {
  Field(v, "states", states);
  Field(v, "parameters", parameters);
  Field(v, "crossFadeSeconds", crossFadeSeconds);
}

void AnimatorSetup::OnLoaded() {
  // NaN fails every comparison, so the range test alone would let it through. A fade of 0 is
  // accepted, unlike a cycle of 0 below.
  if (!std::isfinite(crossFadeSeconds) || crossFadeSeconds < 0.0f) {
    Log::Error("AnimatorSetup: '%s': crossFadeSeconds must be 0 or more; using %.2f", name.c_str(), kDefaultFade);
    crossFadeSeconds = kDefaultFade;
  }
  if (states.empty()) Log::Warning("AnimatorSetup: '%s' has no states; its animators will not pose", name.c_str());
  for (size_t i = 0; i < states.size(); ++i) {
    AnimatorState& s = states[i];
    if (!std::isfinite(s.cycleSeconds) || s.cycleSeconds <= 0.0f) {
      Log::Error("AnimatorSetup: '%s': states[%zu] ('%s') cycleSeconds must be above 0; using %.2f", name.c_str(), i,
                 s.name.c_str(), kDefaultCycle);
      s.cycleSeconds = kDefaultCycle;
    }
    // Looking only at earlier states reports a pair once; three states sharing one parameter give
    // three warnings.
    for (size_t j = 0; j < i; ++j)
      if (!s.parameter.empty() && states[j].parameter == s.parameter)
        Log::Warning("AnimatorSetup: '%s': states '%s' and '%s' share parameter '%s'; the first wins", name.c_str(),
                     states[j].name.c_str(), s.name.c_str(), s.parameter.c_str());
  }
}

}  // namespace lf
