/*
 * Makes the sound components known to the registry and adds a content rule for the music lists.
 */
#include "game/sound/SoundTypes.h"

#include <string>

#include "engine/content/ContentRules.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/sound/MusicManager.h"
#include "game/sound/SoundManager.h"

namespace lf {
namespace {

// Three ambience tracks pass with three boss tracks or none, but two are reported: MusicManager
// would clamp ambience 2 to the second boss track and play the wrong variant.
void CheckMusicManager(const MusicManager& m, RuleReport& r) {
  if (m.ambienceTracks.empty()) r.Problem("ambienceTracks", "expected a track for each ambience, found none");
  if (!m.bossTracks.empty() && m.bossTracks.size() != m.ambienceTracks.size())
    r.Problem("bossTracks", "expected a boss variant for each of the " + std::to_string(m.ambienceTracks.size()) +
                                " ambience tracks (or none), found " + std::to_string(m.bossTracks.size()));
}

}  // namespace

void RegisterSoundTypes() {
  ComponentRegistry::Register<SoundManager>();
  ComponentRegistry::Register<MusicManager>();
  ContentRules::Add<MusicManager>(CheckMusicManager);
}

}  // namespace lf
