#pragma once
// PlayerSettings: the player's own settings, kept in the store apart from the game's progress:
// the music and effects volumes, vibration, the drag sensitivity (a factor on the strafe) and
// reduced motion (no camera shake). Reads check the stored value: one outside its range, or
// not a number, counts as the default and is logged once. Each setter stores the value
// brought into range, saves the store and broadcasts SettingsChangedEvent. Main thread only.
#include <string_view>

namespace lf {

class PlayerSettings {
 public:
  PlayerSettings() = delete;

  static constexpr const char* MusicVolumeKey = "MusicVolume";
  static constexpr const char* EffectsVolumeKey = "EffectsVolume";
  static constexpr const char* VibrationKey = "Vibration";
  static constexpr const char* DragSensitivityKey = "DragSensitivity";
  static constexpr const char* ReducedMotionKey = "ReducedMotion";

  static constexpr float kDefaultVolume = 0.8f;
  static constexpr float kMinDragSensitivity = 0.5f;
  static constexpr float kMaxDragSensitivity = 2.0f;

  // 0 to 1.
  static float MusicVolume();
  static float EffectsVolume();
  static bool Vibration();
  // 0.5 to 2; 1 is the designers' strafe.
  static float DragSensitivity();
  static bool ReducedMotion();

  static void SetMusicVolume(float volume);
  static void SetEffectsVolume(float volume);
  static void SetVibration(bool on);
  static void SetDragSensitivity(float factor);
  static void SetReducedMotion(bool on);

 private:
  static float ReadFloat(std::string_view key, float low, float high, float fallback);
  static bool ReadFlag(std::string_view key, bool fallback);
  static void Announce();
};

}  // namespace lf
