// The shipped content passes the load-time checks, and a copy of it broken in one place is
// reported with the file and the place inside it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "support/TempFolder.h"
#include "ShippedScene.h"
#include "engine/content/ContentCheck.h"

namespace lf::test {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the line ends as they are, so the rewritten copy differs only in the replaced
// text. A file that cannot be opened reads as empty, and the search for the text to replace then
// fails the test.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ShippedContent : public ::testing::Test {
 protected:
  void SetUp() override { RegisterGameTypes(); }
};

// Each problem becomes its own non-fatal failure, so one run lists them all.
TEST_F(ShippedContent, PassesEveryCheck) {
  for (const Problem& p : CheckContent(ShippedContentDir().string())) ADD_FAILURE() << p.Text();
}

TEST_F(ShippedContent, ABrokenCopyIsReportedWithFileAndPath) {
  struct Case {
    const char* name;
    const char* file;     // relative to the content folder
    const char* find;     // text replaced once
    const char* replace;
    const char* problemFile;
    // Matched as a prefix, so "levels[" accepts any index.
    const char* problemPath;  // the start of the reported path
  };
  // The reported file need not be the edited one: moving the zebra chunk's end from z 12 to -12
  // changes a template, but the problem is expected in scene.json, at the placer's levels.
  const Case cases[] = {
      {"a number written as text", "scene.json", "\"speed\": 12,", "\"speed\": \"fast\",", "scene.json",
       "Track#ChunkManager.speed"},
      {"a chunk whose end lies behind its begin", "templates/track/Road Zebra.json", "\"position\": [0, 0, 12]",
       "\"position\": [0, 0, -12]", "scene.json", "Track#InfiniteChunkPlacer.levels["},
      {"a missing material", "templates/decor/Decor Snow.json", "\"Fir Green\"", "\"Fir Gren\"",
       "templates/decor/Decor Snow.json", "Decor Snow/Firs/Fir 1/Boughs Low#MeshRenderer.materials[0]"},
      {"an ambience without its sky", "scene.json", "\"skyboxMaterials\": [\"Sky Meadow\", \"Sky Desert\", \"Sky Snow\"]",
       "\"skyboxMaterials\": [\"Sky Meadow\", \"Sky Desert\"]", "scene.json", "World#AmbienceManager.skyboxMaterials"},
  };
  TempFolder temp;
  const fs::path copy = temp.path() / "content";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a new copy, so an earlier break cannot be the one reported. The copy
    // would also fail on files that already exist.
    fs::remove_all(copy);
    fs::copy(ShippedContentDir(), copy, fs::copy_options::recursive);
    std::string text = ReadText(copy / c.file);
    size_t at = text.find(c.find);
    ASSERT_NE(at, std::string::npos) << "the shipped " << c.file << " no longer holds " << c.find;
    text.replace(at, std::string(c.find).size(), c.replace);
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the check reads it.
    std::ofstream(copy / c.file, std::ios::binary | std::ios::trunc) << text;

    std::vector<Problem> found = CheckContent(copy.string());
    bool named = false;
    // One match is enough; further problems are allowed, since a single break may be reported in
    // several places.
    for (const Problem& p : found) named |= p.file == c.problemFile && p.path.rfind(c.problemPath, 0) == 0;
    std::string all;
    for (const Problem& p : found) all += "\n  " + p.Text();
    EXPECT_TRUE(named) << "expected a problem in " << c.problemFile << " at " << c.problemPath << ", found:" << all;
  }
  fs::remove_all(copy);
}

}  // namespace
}  // namespace lf::test
