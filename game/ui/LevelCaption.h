#pragma once
// LevelCaption: the "Level N" caption by the progress bar, N being the level the run's reports
// name: the stored "PlayedLevels" + 1, one more at every checkpoint.
//
//   Awake      subscribes.
//   Start      shows the level of the run.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/TextLabel.h"

namespace lf {

class PlayerCheckpointCrossEvent;

class LevelCaption : public Component {
  LF_COMPONENT(LevelCaption)
 public:
  Ref<TextLabel> label;

  void VisitFields(FieldVisitor& v) override { Field(v, "label", label); }

  void Awake() override;
  void Start() override;

  void OnCheckPointCross(PlayerCheckpointCrossEvent& obj);

  static std::string Caption(long long level);

 private:
  void Show(long long level);

};

}  // namespace lf
