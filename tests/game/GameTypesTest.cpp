#include "game/GameTypes.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/content/ContentLoader.h"

namespace lf::test {
namespace {

// The game registers at start and a test may register again: each content rule still reports
// once, and a type of every module stays known.
TEST(GameTypes, RegisteringTwiceReportsEachProblemOnce) {
  RegisterGameTypes();
  RegisterGameTypes();
  ContentFiles files;
  files.texts["scene.json"] = R"({"objects": [
      {"name": "Sky", "components": [{"AmbienceManager": {}}, {"BoxCollider": {}}, {"Canvas": {}},
                                     {"HandIKTarget": {}}, {"Camera": {}}]}]})";
  ContentLoad load = LoadContent(files);
  std::string text;
  for (const Problem& p : load.problems) text += p.Text() + "\n";
  EXPECT_EQ(text, "scene.json: Sky#AmbienceManager.skyboxMaterials: expected one entry per ambience (3), found 0\n");
}

}  // namespace
}  // namespace lf::test
