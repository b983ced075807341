#pragma once
// UIManager: which full-screen panel shows: the start panel on the very first launch (until
// the reset button empties the store), the lose panel at every game over. Both panels are
// inactive in the scene; showing one runs its own components.
//
//   Awake      subscribes.
//   Start      on a first launch shows the start panel and saves that it has been shown.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace lf {

class GameOverEvent;

class UIManager : public Component {
  LF_COMPONENT(UIManager)
 public:
  ObjectRef startScreen;
  ObjectRef loseScreen;

  void VisitFields(FieldVisitor& v) override {
    Field(v, "startScreen", startScreen);
    Field(v, "loseScreen", loseScreen);
  }

  void Awake() override;
  void Start() override;

  void OnGameOver(GameOverEvent& obj);
};

}  // namespace lf
