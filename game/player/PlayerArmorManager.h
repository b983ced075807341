#pragma once
// PlayerArmorManager: the armor pieces worn on both character models, one per point of health
// above 1. Piece i of both lists shows exactly when health is at least i + 2. An update only
// touches the pieces between the highest one shown and the new highest, so every piece must
// be hidden in the scene at start.
//
//   No lifecycle hooks: the health manager calls HealthUpdate on every change of health.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace lf {

class PlayerArmorManager : public Component {
  LF_COMPONENT(PlayerArmorManager)
 public:
  // The guy's pieces in the order they appear as health grows; the girl's at the same indexes.
  std::vector<ObjectRef> malArmorPieces;
  std::vector<ObjectRef> femArmorPieces;

  void VisitFields(FieldVisitor& v) override {
    Field(v, "malArmorPieces", malArmorPieces);
    Field(v, "femArmorPieces", femArmorPieces);
  }

  // Health below 1 leaves the pieces as they are: the run is over and the body keeps its look.
  void HealthUpdate(int health);
  void DisableArmor(const std::vector<ObjectRef>& pieces);

  // Index of the highest piece shown; 0 also when none is.
  int HighestShown() const { return _num; }

 private:
  void ShowPiece(int index, bool shown);

  int _num = 0;
};

}  // namespace lf
