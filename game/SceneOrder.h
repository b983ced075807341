#pragma once
// SceneOrder: the content checks on the order in which the scene creates its objects, which
// decides who hears whose announcements. A designer who moves an object is told at load, not
// by a run that goes wrong in silence:
//   - the enemy manager before the track's ChunkManager, which announces the world speed once,
//     in its own creation, to the components made before it;
//   - the player's announcements of its damage (WeaponUpgradeManager) and maximum armor
//     (PlayerHealthManager), made at their start, before the start of the InfiniteChunkPlacer,
//     which lays the first road and its enemies (each scaled at its creation to what the enemy
//     manager heard so far);
//   - no enemy in the scene itself (the chunks standing at start): it would be created, and
//     scaled, before the player has announced anything.
// The overlay's place before the money manager on their object is checked with the overlay.
namespace lf {

class SceneOrder {
 public:
  static void RegisterRules();
};

}  // namespace lf
