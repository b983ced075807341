/*
 * Drives a MusicManager in a loaded scene by broadcasting game events, then compares the name of
 * the track that Audio reports as current. The ambience travels beside the events: a test writes
 * VarSaver::AmbienceNumber first, then loads the scene or sends AmbienceChangeEvent. The last test
 * needs neither scene nor audio and checks the content rules on JSON text.
 */
#include "game/sound/MusicManager.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "SoundFixture.h"
#include "engine/audio/AudioTypes.h"
#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"
#include "game/core/VarSaver.h"
#include "game/sound/SoundTypes.h"
#include "support/ContentTexts.h"

namespace lf::test {
namespace {

class MusicManagerTest : public SoundFixture {
 protected:
  // Each track gets one voice with a beep of its own. The reference points into `tracks`, and a
  // deque keeps its elements in place while more are added at the end.
  AssetRef<MusicTrack> Track(const std::string& name) {
    MusicTrack& t = tracks.emplace_back();
    t.name = name;
    t.voices.push_back(MusicVoice{Sound(name + " Beep"), "C4 . . .", 1.0f});
    return AssetRef<MusicTrack>(&t, name);
  }
  // Boss tracks take their names from the ambience track at the same index, so `bossVariants` can
  // be at most 3. The frame after the load gives the manager its first update before a test looks.
  void Load(int bossVariants = 3) {
    engine.scene().Load([this, bossVariants](Scene& s) {
      manager = s.CreateObject("Sound")->AddComponent<MusicManager>();
      for (const char* name : {"Meadow", "Desert", "Snow"}) manager->ambienceTracks.push_back(Track(name));
      for (int i = 0; i < bossVariants; ++i) manager->bossTracks.push_back(Track(manager->ambienceTracks[i].name + " Boss"));
    });
    engine.Frame(1.0f / 60.0f);
  }
  static std::string Playing() { return Audio::CurrentMusic() ? Audio::CurrentMusic()->name : "none"; }
  static void Send(GameEvent& e) { EventManager::Broadcast(e); }

  std::deque<MusicTrack> tracks;  // before the fixture's recipes go: a track stops its loop
  MusicManager* manager = nullptr;
};

TEST_F(MusicManagerTest, PlaysTheAmbiencesTuneAndItsBossVariantUntilGameOver) {
  GameEventsHandler& events = GameEventsHandler::Get();
  VarSaver::AmbienceNumber = 1;
  Load();
  EXPECT_EQ(Playing(), "Desert");
  Send(events.BossSpawnEvent);
  EXPECT_EQ(Playing(), "Desert Boss");
  Send(events.BossDeathEvent);
  EXPECT_EQ(Playing(), "Desert");
  VarSaver::AmbienceNumber = 2;
  Send(events.AmbienceChangeEvent);
  EXPECT_EQ(Playing(), "Snow");
  // The boss tune is up before the ambience changes, so the change to 0 has to pick from the boss
  // list and not from the ambience list.
  Send(events.BossSpawnEvent);
  VarSaver::AmbienceNumber = 0;
  Send(events.AmbienceChangeEvent);
  EXPECT_EQ(Playing(), "Meadow Boss") << "a new ambience under a boss takes that ambience's boss tune";
  Send(events.GameOverEvent);
  EXPECT_EQ(Playing(), "none");
}

TEST_F(MusicManagerTest, AnAmbiencePastTheListTakesItsLastTrack) {
  // Three tracks have the indices 0 to 2, so 7 comes down to 2.
  VarSaver::AmbienceNumber = 7;
  Load();
  EXPECT_EQ(Playing(), "Snow");
}

TEST_F(MusicManagerTest, WithoutBossVariantsTheAmbiencesTunePlaysOn) {
  Load(0);
  Send(GameEventsHandler::Get().BossSpawnEvent);
  EXPECT_EQ(Playing(), "Meadow");
}

TEST(MusicManagerRules, BossVariantsMatchTheAmbiences) {
  RegisterAudioTypes();
  RegisterSoundTypes();
  ContentTexts valid = {
      {"assets.json", R"({"sound": {"Beep": {}}, "music": {
        "A": {"voices": [{"instrument": "Beep", "notes": "C4"}]}, "B": {"voices": [{"instrument": "Beep", "notes": "x"}]}}})"},
      {"scene.json", R"({"objects": [{"name": "Sound", "components": [
        {"MusicManager": {"ambienceTracks": ["A", "B"], "bossTracks": ["B", "A"]}}]}]})"},
  };
  EXPECT_EQ(ProblemsOf(valid), "");
  // Each case swaps one piece of the valid text for another, so the piece must stand there letter
  // for letter. The second case takes out both lists, because no boss tracks at all is allowed and
  // leaves the missing ambience tracks as the one problem.
  const BrokenContent cases[] = {
      {"one variant short", "scene.json", R"(["B", "A"])", R"(["B"])",
       "Sound#MusicManager.bossTracks: expected a boss variant for each of the 2 ambience tracks (or none), found 1"},
      {"no tracks", "scene.json", R"("ambienceTracks": ["A", "B"], "bossTracks": ["B", "A"])", R"("ambienceTracks": [])",
       "Sound#MusicManager.ambienceTracks: expected a track for each ambience, found none"},
      {"an empty entry", "scene.json", R"(["A", "B"])", R"(["A", null])", "Sound#MusicManager.ambienceTracks[1]"},
  };
  ExpectProblems(valid, cases);
}

}  // namespace
}  // namespace lf::test
