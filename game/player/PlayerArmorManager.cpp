/*
 * Converts health into a highest piece index and shows or hides just the pieces between it and the
 * last index, _num, on both models alike.
 */
#include "game/player/PlayerArmorManager.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace lf {
namespace {

// Bounds are checked per list, so an index past the end of the shorter list is ignored there.
void SetShown(const std::vector<ObjectRef>& pieces, int index, bool shown) {
  if (index < 0 || static_cast<size_t>(index) >= pieces.size()) return;
  if (GameObject* piece = pieces[static_cast<size_t>(index)].Get()) piece->SetActive(shown);
}

}  // namespace

void PlayerArmorManager::HealthUpdate(int health) {
  if (health < 1) return;
  if (health == 1) {
    DisableArmor(malArmorPieces);
    DisableArmor(femArmorPieces);
    return;
  }
  if (malArmorPieces.empty()) return;  // refused by the content rule
  int pieceCount = static_cast<int>(malArmorPieces.size());
  // With 3 pieces, health 2 gives index 0, and health 4 or more gives 2. The empty list was turned
  // away above because clamp needs its upper bound to be at least 2.
  int highest = std::clamp(health, 2, pieceCount + 1) - 2;
  if (highest < _num) {
    for (int k = _num; k > highest; --k) ShowPiece(k, false);
  } else {
    // Starts at _num itself, since 0 may mean that piece 0 is still hidden.
    for (int k = _num; k <= highest; ++k) ShowPiece(k, true);
  }
  _num = highest;
}

void PlayerArmorManager::DisableArmor(const std::vector<ObjectRef>& pieces) {
  for (const ObjectRef& piece : pieces)
    if (GameObject* o = piece.Get()) o->SetActive(false);
  _num = 0;
}

void PlayerArmorManager::ShowPiece(int index, bool shown) {
  SetShown(malArmorPieces, index, shown);
  SetShown(femArmorPieces, index, shown);
}

}  // namespace lf
