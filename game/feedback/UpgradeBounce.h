#pragma once
// UpgradeBounce: an upgrade button hops when its upgrade becomes affordable, so the player
// notices that the money now covers it. It listens to the money manager on its object (the
// HUD) and moves only the buttons' rects; not while the player has "reduced motion" on.
//
//   Start      notes which upgrades are affordable now (no hop for those), then listens.
//   Update     runs the hops in real seconds; each ends where its button was.
//   OnDestroy  puts any hopping button back.
#include <array>

#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace lf {

class MoneyManager;
class RectTransform;

class UpgradeBounce : public Component {
  LF_COMPONENT(UpgradeBounce)
 public:
  Ref<RectTransform> dpsUpgradeButton;
  Ref<RectTransform> armorUpgradeButton;
  Ref<RectTransform> moneyUpgradeButton;
  float height = 16.0f;  // reference pixels of the first hop
  float seconds = 0.45f;
  int hops = 2;

  void VisitFields(FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Hopping now: 0 the damage, 1 the armor, 2 the money upgrade.
  bool Hopping(int button) const { return _hops[button].left > 0.0f; }

 private:
  struct Hop {
    Ref<RectTransform> rect;
    bool affordable = false;
    float left = 0.0f;
    Vec2 rest{0.0f};
  };
  void OnAffordable(int button, bool affordable);
  void Land(Hop& hop);

  MoneyManager* _money = nullptr;
  std::array<Hop, 3> _hops;
};

}  // namespace lf
