/*
 * Calls each module's own registration function in turn, the engine's modules first and the game's
 * after them, so that callers need just one call; a new module joins by adding its function to the
 * list.
 */
#include "game/GameTypes.h"

#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/SceneOrder.h"
#include "game/combat/CombatTypes.h"
#include "game/core/CoreTypes.h"
#include "game/feedback/FeedbackTypes.h"
#include "game/pickups/PickupsTypes.h"
#include "game/player/PlayerTypes.h"
#include "game/sound/SoundTypes.h"
#include "game/track/TrackTypes.h"
#include "game/ui/GameUiTypes.h"

namespace lf {

void RegisterGameTypes() {
  RegisterPhysicsTypes();
  RegisterRenderTypes();
  RegisterUiTypes();
  RegisterAnimTypes();
  RegisterAudioTypes();
  RegisterCoreTypes();
  RegisterTrackTypes();
  RegisterCombatTypes();
  RegisterPlayerTypes();
  RegisterPickupsTypes();
  RegisterGameUiTypes();
  RegisterSoundTypes();
  RegisterFeedbackTypes();
  // Adds checks on the scene's creation order rather than types.
  SceneOrder::RegisterRules();
}

}  // namespace lf
