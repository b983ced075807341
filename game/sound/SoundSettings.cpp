#include "game/sound/SoundSettings.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/log/Log.h"
#include "engine/store/Store.h"

namespace lf {

// The store holds integers; a float setting is kept as the integer with the same bits.
float SoundSettings::ReadVolume(std::string_view key) {
  if (!Store::HasKey(key)) return kDefaultVolume;
  auto value = std::bit_cast<float>(static_cast<int32_t>(Store::GetInt(key, 0)));
  if (std::isfinite(value) && value >= 0.0f && value <= 1.0f) return value;
  Log::Warning("SoundSettings: the stored %s is %g, outside 0..1; it counts as %g", std::string(key).c_str(),
               static_cast<double>(value), static_cast<double>(kDefaultVolume));
  return kDefaultVolume;
}

void SoundSettings::Apply() {
  Audio::SetVolume(Audio::Group::Music, ReadVolume(kMusicVolumeKey));
  Audio::SetVolume(Audio::Group::Effects, ReadVolume(kEffectsVolumeKey));
}

}  // namespace lf
