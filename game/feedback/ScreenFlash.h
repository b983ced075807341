#pragma once
// ScreenFlash: a red glow that flashes over the screen when the player is hit and fades out.
// It drives every Image on its object and below it: the shipped one is a soft vignette along the
// screen's edges, which leaves the middle of the picture (and the road) clear to see.
//
//   Awake      subscribes to PlayerTakeDamageEvent and hides the images.
//   Update     fades them in real seconds, and hides them once clear.
#include <vector>

#include "engine/math/Types.h"
#include "engine/scene/Component.h"

namespace lf {

class GameEvent;
class Image;

class ScreenFlash : public Component {
  LF_COMPONENT(ScreenFlash)
 public:
  Vec4 color{0.9f, 0.05f, 0.05f, 0.35f};  // at the flash's start
  float seconds = 0.25f;

  void VisitFields(FieldVisitor& v) override;
  void Awake() override;
  void Update() override;

  void OnPlayerTakeDamage(GameEvent&);

  // 1 at the flash's start, 0 when clear.
  float Strength() const { return _strength; }

 private:
  void Show();

  std::vector<Image*> _images;
  float _strength = 0.0f;
};

}  // namespace lf
