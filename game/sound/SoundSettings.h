#pragma once
// SoundSettings: the player's two volumes, read from the store (the settings panel writes
// them) and handed to the audio device. A stored value outside 0..1 (or not a number) counts
// as the default, with a warning, so a damaged setting never mutes the game for good.
#include <string_view>

namespace lf {

class SoundSettings {
 public:
  static constexpr const char* kMusicVolumeKey = "MusicVolume";
  static constexpr const char* kEffectsVolumeKey = "EffectsVolume";
  static constexpr float kDefaultVolume = 0.8f;

  SoundSettings() = delete;

  static float ReadVolume(std::string_view key);
  // Reads both and sets the device's group volumes.
  static void Apply();
};

}  // namespace lf
