/*
 * Reads the setting from the store on every call and keeps no copy, so a change counts from the
 * next call.
 */
#include "game/feedback/MotionSettings.h"

#include "engine/log/Log.h"
#include "engine/store/Store.h"

namespace lf {

bool MotionSettings::ReducedMotion() {
  int value = Store::GetInt(kReducedMotionKey, 0);
  if (value == 0 || value == 1) return value == 1;
  Log::Warning("MotionSettings: the stored %s is %d, not 0 or 1; it counts as 0", kReducedMotionKey, value);
  return false;
}

}  // namespace lf
