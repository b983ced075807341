#pragma once
// EnemySpawner: brings the section's boss when the player reaches a level end: the mini boss
// at the end of section 1, one of the big bosses (each as likely) at the end of section 2. It
// stands at a fixed place ahead of the player; the boss appears there facing the player
// (world back), gets the player as its aim target and BossSpawnEvent goes out, so the road
// lays only straight chunks until the boss dies.
//
//   Awake      subscribes to PlayerFinishLevelEvent.
//
// A level end in any other section is a fault of the caller: it is logged as an error and
// nothing is spawned; the run goes on.
#include <vector>

#include "engine/scene/AssetRef.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace lf {

class PlayerFinishLevelEvent;

class EnemySpawner : public Component {
  LF_COMPONENT(EnemySpawner)
 public:
  TemplateRef miniBossPrefab;            // a template with a BossAimController on its root
  std::vector<TemplateRef> bossPrefabs;  // the same; at least one
  ObjectRef playerTransform;             // the bosses' aim target

  static constexpr const char* kNoBossMessage = "EnemySpawner: Boss does not need to spawm, yet spawn was requested";

  void VisitFields(FieldVisitor& v) override;
  void Awake() override;

  void OnPlayerFinish(PlayerFinishLevelEvent& obj);

 private:
  // The template for section 1 or 2; null when the content left none.
  const GameObject* SectionBoss() const;

};

}  // namespace lf
