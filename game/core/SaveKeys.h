#pragma once
// SaveKeys: the names under which progress lives in the store. Every store access in the game
// goes through these, and each holds its own field's name: they are the saved file's format, so
// changing one loses that value for every player.
namespace lf {

class SaveKeys {
 public:
  SaveKeys() = delete;

  // Level counter of the chunk placer.
  static constexpr const char* Level = "Level";
  // Checkpoints crossed since the store was last emptied.
  static constexpr const char* PlayedLevels = "PlayedLevels";
  // The player's health at the last checkpoint.
  static constexpr const char* CurrentHealth = "CurrentHealth";
  // Armor upgrade level + 1, which is the player's maximum health.
  static constexpr const char* MaxHealth = "MaxHealth";
  static constexpr const char* WeaponUpgradeLevel = "WeaponUpgradeLevel";
  // Money at the last checkpoint.
  static constexpr const char* MoneyTotal = "MoneyTotal";
  static constexpr const char* MoneyUpgradeLevel = "MoneyUpgradeLevel";
  // Section (0, 1 or 2) after the last checkpoint.
  static constexpr const char* SectionNumber = "SectionNumber";
  // Index of the ambience in use.
  static constexpr const char* Ambience = "Ambience";
  // 1 (or absent) until the start screen has been shown once, then 0.
  static constexpr const char* FirstLaunch = "FirstLaunch";
  // Character model: 1 the guy, 0 the girl.
  static constexpr const char* Gen = "Gen";
};

}  // namespace lf
