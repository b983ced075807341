#pragma once
// MotionSettings: the player's "reduced motion" setting, read from the store (the settings
// panel writes it): while it is on, the camera does not shake and buttons do not bounce. A
// stored value other than 0 or 1 counts as 0 (off), with a warning.
namespace lf {

class MotionSettings {
 public:
  static constexpr const char* kReducedMotionKey = "ReducedMotion";

  MotionSettings() = delete;

  static bool ReducedMotion();
};

}  // namespace lf
