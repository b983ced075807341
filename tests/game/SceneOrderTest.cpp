/*
 * Checks the content rules that depend on where a component stands in a scene. A case joins object
 * texts into a scene, OrderProblemsOf loads it and keeps the complaints about order, and the rest
 * of the report is dropped before the comparison. RegisterGameTypes has to run before the first
 * load, so that the component names in the texts are known.
 */
#include "game/SceneOrder.h"

#include <gtest/gtest.h>

#include <string>

#include "game/GameTypes.h"
#include "support/ContentTexts.h"

namespace lf::test {
namespace {

// Scenes of a few objects that hold only the components whose order matters; their fields are
// left unset, so each scene has other problems too, and a case looks only for the order's.
const char* const kOrderProblems[] = {"expected it created before", "expected enemies only in chunks"};

// Wraps the objects in a one-file scene, walks the report line by line and keeps, in the report's
// order, the lines that contain a phrase of kOrderProblems. A reworded rule message needs its
// phrase changed there too: otherwise its lines are filtered out, and the case that expects no
// problem would pass without proving anything.
std::string OrderProblemsOf(const std::string& objects) {
  std::string all = ProblemsOf({{"scene.json", R"({"objects": [)" + objects + "]}"}});
  std::string found;
  size_t start = 0;
  while (start < all.size()) {
    size_t end = all.find('\n', start);
    std::string line = all.substr(start, end - start);
    for (const char* order : kOrderProblems)
      if (line.find(order) != std::string::npos) found += line + "\n";
    start = end + 1;
  }
  return found;
}

const char* const kEnemies = R"({"name": "Enemies", "components": [{"EnemyManager": {}}]})";
// One case repeats this object with EnemyManager between the two components, to show that order
// counts within an object as well as between objects.
const char* const kTrack = R"({"name": "Track", "components": [{"ChunkManager": {}}, {"InfiniteChunkPlacer": {}}]})";
const char* const kPlayer = R"({"name": "Player", "children": [
    {"name": "Gun", "components": [{"WeaponUpgradeManager": {}}]},
    {"name": "Health", "components": [{"PlayerHealthManager": {}}]}]})";

TEST(SceneOrder, NamesTheObjectThatIsCreatedTooLateOrStandsInTheScene) {
  RegisterGameTypes();
  auto join = [](std::initializer_list<std::string> objects) {
    std::string out;
    for (const std::string& o : objects) out += (out.empty() ? "" : ", ") + o;
    return out;
  };
  struct Case {
    const char* name;
    std::string objects;
    const char* expected;
  };
  // The order of the joined texts is the creation order under test. With enemies, track, player,
  // both player components come too late, so that case expects two full lines in a row, Gun before
  // Health as in kPlayer.
  const Case cases[] = {
      {"the shipped order", join({kEnemies, kPlayer, kTrack}), ""},
      {"the enemy manager after the track", join({kPlayer, kTrack, kEnemies}),
       "scene.json: Enemies#EnemyManager: expected it created before Track#ChunkManager, which announces the world "
       "speed in its creation, found it after\n"},
      {"the enemy manager on the track's object, after its manager",
       join({kPlayer, R"({"name": "Track", "components": [{"ChunkManager": {}}, {"EnemyManager": {}}, {"InfiniteChunkPlacer": {}}]})"}),
       "scene.json: Track#EnemyManager: expected it created before Track#ChunkManager"},
      {"the player after the track", join({kEnemies, kTrack, kPlayer}),
       "scene.json: Player/Gun#WeaponUpgradeManager: expected it created before Track#InfiniteChunkPlacer, whose start "
       "lays the first enemies, so that they are scaled to the player's damage, found it after\n"
       "scene.json: Player/Health#PlayerHealthManager: expected it created before Track#InfiniteChunkPlacer, whose start "
       "lays the first enemies, so that they are scaled to the player's armor, found it after\n"},
      {"only the health after the track",
       join({kEnemies, R"({"name": "Gun", "components": [{"WeaponUpgradeManager": {}}]})", kTrack,
             R"({"name": "Health", "components": [{"PlayerHealthManager": {}}]})"}),
       "scene.json: Health#PlayerHealthManager: expected it created before Track#InfiniteChunkPlacer"},
      {"an enemy in a chunk standing at start",
       join({kEnemies, kPlayer, kTrack,
             R"({"name": "Road", "children": [{"name": "Start 1", "children": [
                 {"name": "Rifleman", "components": [{"EnemyController": {}}]}]}]})"}),
       "scene.json: Road/Start 1/Rifleman#EnemyController: expected enemies only in chunks the road lays"},
  };
  for (const Case& c : cases) {
    std::string problems = OrderProblemsOf(c.objects);
    // An empty expectation needs equality, because find with an empty string succeeds at position
    // 0 of whatever text it searches. The other cases look for a part, so they may give just the
    // start of a message.
    if (std::string(c.expected).empty())
      EXPECT_EQ(problems, "") << c.name;
    else
      EXPECT_NE(problems.find(c.expected), std::string::npos) << c.name << ":\n" << problems;
  }
}

}  // namespace
}  // namespace lf::test
