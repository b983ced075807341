/*
 * Feeds small JSON texts for sounds, music and a scene through the content checks and compares the
 * problems they report. ValidContent is the base that has to pass. Each broken case swaps one
 * piece of its text for another and names the report that should follow. The types have to be
 * registered before the texts are checked, which the fixture does once for the suite.
 */
#include "engine/audio/AudioTypes.h"

#include <gtest/gtest.h>

#include "support/ContentTexts.h"

namespace lf::test {
namespace {

ContentTexts ValidContent() {
  return {
      {"assets/sounds.json", R"({"sound": {
        "Shot": {"wave": "Noise", "frequency": 1800, "frequencyEnd": 300, "sustain": 0.02, "decay": 0.14,
                 "lowPass": 6000, "lowPassEnd": 800, "pitchJitter": 1, "maxCopies": 3},
        "Bass": {"wave": "Square", "frequency": 110, "frequencyEnd": 110, "sustain": 0.1, "decay": 0.1}}})"},
      {"assets/music.json", R"({"music": {"Tune": {"tempo": 120, "stepsPerBeat": 4, "voices": [
        {"instrument": "Bass", "notes": "C2 . G1 . | A1 . E1 ."},
        {"instrument": "Shot", "notes": "x . . .", "volume": 0.5}]}}})"},
      {"scene.json", R"({"objects": [{"name": "Gun", "components": [{"AudioSource": {"sound": "Shot"}}]}]})"},
  };
}

class AudioTypesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterAudioTypes(); }
};

// If the base had a problem of its own, a broken case could not be pinned on its edit.
TEST_F(AudioTypesTest, ValidSoundsAndMusicHaveNoProblems) { EXPECT_EQ(ProblemsOf(ValidContent()), ""); }

TEST_F(AudioTypesTest, RulesNameTheBrokenField) {
  // Each row holds a label, the file, the text to replace, its replacement and the expected
  // report. For the length rule, 9.95 + 0.1 = 10.05 seconds is too long although each part alone
  // is within 10. Steps are counted from 1 and bars are not counted, so H1 is step 7. Three steps
  // fail because 3 does not divide 8.
  const BrokenContent cases[] = {
      {"no frequency", "assets/sounds.json", R"("frequency": 1800)", R"("frequency": 0)",
       "sound/Shot.frequency: expected a value from 1 to 20000, found 0"},
      {"a click at the end", "assets/sounds.json", R"("decay": 0.14)", R"("decay": 0)",
       "sound/Shot.decay: expected a value from 0.005 to 10, found 0"},
      {"too long", "assets/sounds.json", R"("sustain": 0.1)", R"("sustain": 9.95)",
       "sound/Bass: expected attack, sustain and decay to last at most 10 seconds together, found 10.05"},
      {"silent", "assets/sounds.json", R"("maxCopies": 3})", R"("maxCopies": 3, "volume": 0})",
       "sound/Shot.volume: expected a value from 0.01 to 1, found 0"},
      {"no copies", "assets/sounds.json", R"("maxCopies": 3)", R"("maxCopies": 0)",
       "sound/Shot.maxCopies: expected at least 1, found 0"},
      {"sweep without a filter", "assets/sounds.json", R"("lowPass": 6000, )", "",
       "sound/Shot.lowPassEnd: expected a lowPass to sweep from, found lowPass 0"},
      {"unknown wave", "assets/sounds.json", R"("wave": "Noise")", R"("wave": "Pink")", "sound/Shot.wave"},
      {"bad note", "assets/music.json", "A1 . E1", "A1 . H1",
       "music/Tune.voices[0].notes: expected steps that are notes (C4, F#3, Bb2), x or ., found \"H1\" at step 7"},
      {"uneven voices", "assets/music.json", "x . . .", "x . .",
       "music/Tune.voices[1].notes: expected a number of steps that divides the longest voice's 8, found 3"},
      {"no instrument", "assets/music.json", R"("instrument": "Shot", )", "",
       "music/Tune.voices[1].instrument: expected a sound name"},
      {"unknown instrument", "assets/music.json", R"("instrument": "Shot")", R"("instrument": "Drum")",
       "music/Tune.voices[1].instrument"},
      {"too fast", "assets/music.json", R"("tempo": 120)", R"("tempo": 1000)",
       "music/Tune.tempo: expected a value from 20 to 400, found 1000"},
      {"steps per beat", "assets/music.json", R"("stepsPerBeat": 4)", R"("stepsPerBeat": 0)",
       "music/Tune.stepsPerBeat: expected a whole number from 1 to 16, found 0"},
      {"loud voice", "assets/music.json", R"("volume": 0.5)", R"("volume": 2)",
       "music/Tune.voices[1].volume: expected a value from 0 to 1, found 2"},
      {"a source of no sound kind", "scene.json", R"("sound": "Shot")", R"("sound": "Tune")", "Gun#AudioSource.sound"},
  };
  // In the last row "Tune" does exist, but as music, so the sound field has to check the kind of
  // an asset and not just its name.
  ExpectProblems(ValidContent(), cases);
}

TEST_F(AudioTypesTest, ATrackWithoutVoicesIsAProblem) {
  ContentTexts texts = ValidContent();
  // This replaces the whole music file, so the voices of the base are gone and only the empty list
  // is left to report.
  texts["assets/music.json"] = R"({"music": {"Quiet": {"voices": []}}})";
  EXPECT_NE(ProblemsOf(texts).find("music/Quiet.voices: expected at least one voice, found none"), std::string::npos)
      << ProblemsOf(texts);
}

}  // namespace
}  // namespace lf::test
