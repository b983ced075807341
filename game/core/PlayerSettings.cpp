#include "game/core/PlayerSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/store/Store.h"
#include "game/core/EventManager.h"
#include "game/core/SettingsChangedEvent.h"

namespace lf {
namespace {

// A bad value is read again every frame by some readers: each is logged once per key.
void WarnOnce(std::string_view key, const std::string& found, const std::string& fallback) {
  struct Logged {
    std::map<std::string, std::string, std::less<>> values;
  };
  std::map<std::string, std::string, std::less<>>& logged = Runtime::Service<Logged>().values;
  auto it = logged.find(key);
  if (it != logged.end() && it->second == found) return;
  logged[std::string(key)] = found;
  Log::Warning("PlayerSettings: out of range: \"%.*s\" holds %s; %s is used", static_cast<int>(key.size()), key.data(),
               found.c_str(), fallback.c_str());
}

std::string Text(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
  return buffer;
}

// NaN reaches the low end: no setting should ever be taken from a broken number.
float Clamped(float value, float low, float high) { return std::isnan(value) ? low : std::clamp(value, low, high); }

}  // namespace

float PlayerSettings::MusicVolume() { return ReadFloat(MusicVolumeKey, 0.0f, 1.0f, kDefaultVolume); }
float PlayerSettings::EffectsVolume() { return ReadFloat(EffectsVolumeKey, 0.0f, 1.0f, kDefaultVolume); }
bool PlayerSettings::Vibration() { return ReadFlag(VibrationKey, true); }
float PlayerSettings::DragSensitivity() {
  return ReadFloat(DragSensitivityKey, kMinDragSensitivity, kMaxDragSensitivity, 1.0f);
}
bool PlayerSettings::ReducedMotion() { return ReadFlag(ReducedMotionKey, false); }

void PlayerSettings::SetMusicVolume(float volume) {
  Store::SetFloat(MusicVolumeKey, Clamped(volume, 0.0f, 1.0f));
  Announce();
}
void PlayerSettings::SetEffectsVolume(float volume) {
  Store::SetFloat(EffectsVolumeKey, Clamped(volume, 0.0f, 1.0f));
  Announce();
}
void PlayerSettings::SetVibration(bool on) {
  Store::SetInt(VibrationKey, on ? 1 : 0);
  Announce();
}
void PlayerSettings::SetDragSensitivity(float factor) {
  Store::SetFloat(DragSensitivityKey, Clamped(factor, kMinDragSensitivity, kMaxDragSensitivity));
  Announce();
}
void PlayerSettings::SetReducedMotion(bool on) {
  Store::SetInt(ReducedMotionKey, on ? 1 : 0);
  Announce();
}

float PlayerSettings::ReadFloat(std::string_view key, float low, float high, float fallback) {
  float value = Store::GetFloat(key, fallback);
  if (value >= low && value <= high) return value;
  WarnOnce(key, Text(value), Text(fallback));
  return fallback;
}

bool PlayerSettings::ReadFlag(std::string_view key, bool fallback) {
  int value = Store::GetInt(key, fallback ? 1 : 0);
  if (value == 0 || value == 1) return value == 1;
  WarnOnce(key, std::to_string(value), fallback ? "1" : "0");
  return fallback;
}

// Settings are saved at once: they are no part of the progress that waits for a checkpoint,
// and the store holds no such progress outside a checkpoint's own save.
void PlayerSettings::Announce() {
  if (!Store::Save()) Log::Warning("PlayerSettings: not saved: the store could not be saved; the change lasts this session");
  EventManager::Broadcast(Runtime::Service<SettingsChangedEvent>());
}

}  // namespace lf
