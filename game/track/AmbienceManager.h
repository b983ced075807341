#pragma once
// AmbienceManager: owns the ambience number (0..2), sets the sky, stores the number, and tells
// the decor row and the road plane when it changes. It moves on one ambience each time the
// checkpoint closing section 2 is crossed.
#include <vector>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/Notification.h"

namespace lf {

class PlayerCheckpointCrossEvent;

class AmbienceManager : public Component {
  LF_COMPONENT(AmbienceManager)
 public:
  static constexpr int kAmbienceCount = 3;

  std::vector<AssetRef<Material>> skyboxMaterials;  // by ambience number
  Notification<> AmbienceChange;  // raised on every ambience update; the decor row listens

  void VisitFields(FieldVisitor& v) override { Field(v, "skyboxMaterials", skyboxMaterials); }

  int AmbienceNumber() const { return _ambienceNumber; }

  void Awake() override;
  void Start() override;

  void UpdateAmbience();
  void OnCheckpointCross(PlayerCheckpointCrossEvent& obj);

 private:
  int _ambienceNumber = 0;
};

}  // namespace lf
