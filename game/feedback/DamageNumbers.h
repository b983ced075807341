#pragma once
// DamageNumbers: the damage each hit does, shown as a number that pops up over what was hit,
// rises and fades. It sits on a screen-space canvas object and makes its labels under it.
//
//   Awake      makes `poolSize` hidden labels.
//   OnEnable / OnDisable  become and stop being the scene's numbers, the one Show reaches.
//   LateUpdate moves each shown number with the point it belongs to (through the main camera),
//              up and out in real seconds, and hides it at the end.
#include <vector>

#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/ui/TextLabel.h"
#include "game/feedback/UiPool.h"

namespace lf {

class Scene;

class DamageNumbers : public Component {
  LF_COMPONENT(DamageNumbers)
 public:
  int poolSize = 16;
  float fontSize = 30.0f;
  Vec4 color{1.0f, 0.95f, 0.6f, 1.0f};
  Vec4 outlineColor{0.25f, 0.05f, 0.0f, 1.0f};
  float seconds = 0.7f;
  float rise = 90.0f;  // reference pixels per second

  void VisitFields(FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;
  void OnDisable() override;
  ~DamageNumbers() override;

  // Shows `amount` over `world` on the DamageNumbers of `scene`, if there is one.
  static void Show(const Scene& scene, Vec3 world, int amount);
  void ShowHere(Vec3 world, int amount);

  // Texts of the numbers shown now.
  std::vector<std::string> Shown();

 private:
  UiPool<TextLabel> _pool;
  std::vector<Vec3> _points;  // by pool item
};

}  // namespace lf
