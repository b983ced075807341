/*
 * Checks that a health value is turned into armor pieces shown on both models: health h shows the
 * first h - 1 pieces, up to the number there are. The manager works from the highest index its
 * last update left, so the tests run several updates on one instance and the order of calls
 * counts. The final test checks the rules for scene content instead, where both piece lists must
 * be long enough.
 */
#include "game/player/PlayerArmorManager.h"

#include "CharacterFixture.h"
#include "game/GameTypes.h"
#include "support/ContentTexts.h"

namespace lf::test {
namespace {

class PlayerArmorManagerTest : public CharacterFixture {
 protected:
  // Also called by hand in a test below, to build the scene again with a different number of girl
  // pieces.
  void SetUp() override {
    Load([this](Scene&) {
      armor = player->AddComponent<PlayerArmorManager>();
      armor->malArmorPieces = guyPieces;
      armor->femArmorPieces = girlPieces;
    });
  }
};

TEST_F(PlayerArmorManagerTest, ShowsOnePiecePerPointAboveOneOnBothModels) {
  struct Case {
    int health;
    const char* shown;
    int highest;
  };
  // Health 4 gives highest index 4 - 2 = 2 and so "1110", while 9 stops at the last index, 3.
  // Health 1 and 2 both report 0, so only the shown pieces tell them apart.
  const Case steps[] = {{2, "1000", 0}, {4, "1110", 2}, {9, "1111", 3}, {5, "1111", 3},
                        {3, "1100", 1}, {1, "0000", 0}, {5, "1111", 3}, {2, "1000", 0}};
  for (const Case& c : steps) {
    armor->HealthUpdate(c.health);
    EXPECT_EQ(Shown(guyPieces), c.shown) << "health " << c.health;
    EXPECT_EQ(Shown(girlPieces), c.shown) << "health " << c.health;
    EXPECT_EQ(armor->HighestShown(), c.highest) << "health " << c.health;
  }
}

TEST_F(PlayerArmorManagerTest, HealthBelowOneLeavesThePiecesAsTheyAre) {
  armor->HealthUpdate(3);
  // Health 1 would hide every piece, but 0 and below are ignored, so the two pieces of health 3
  // stay.
  armor->HealthUpdate(0);
  armor->HealthUpdate(-4);
  EXPECT_EQ(Shown(guyPieces), "1100");
  EXPECT_EQ(armor->HighestShown(), 1);
}

// The update trusts the pieces outside the change to be right already.
TEST_F(PlayerArmorManagerTest, TouchesOnlyThePiecesBetweenTheOldAndTheNewHighest) {
  armor->HealthUpdate(3);  // highest 1
  // Both pieces are put out of step with highest index 1 on purpose; an update that rewrote the
  // whole list would correct them and fail the expectations.
  guyPieces[3]->SetActive(true);
  girlPieces[0]->SetActive(false);
  armor->HealthUpdate(4);  // shows 1 and 2 again
  EXPECT_EQ(Shown(guyPieces), "1111");
  EXPECT_EQ(Shown(girlPieces), "0110");
  armor->HealthUpdate(2);  // hides 2 and 1, down to 0 which stays shown
  EXPECT_EQ(Shown(guyPieces), "1001");
  EXPECT_EQ(Shown(girlPieces), "0000");
}

TEST_F(PlayerArmorManagerTest, GirlPiecesPastTheGuysAreNeverTouched) {
  // The scene already built has no spare girl piece, so it is dropped and built again after the
  // count is set.
  engine.scene().Unload();
  extraGirlPieces = 1;
  SetUp();
  armor->HealthUpdate(9);
  EXPECT_EQ(Shown(girlPieces), "11110");
  armor->HealthUpdate(1);
  EXPECT_EQ(Shown(girlPieces), "00000");
}

ContentTexts ArmorContent() {
  return {
      {"scene.json", R"({"objects": [
          {"name": "Guy", "children": [{"name": "Helmet", "active": false}, {"name": "Vest", "active": false}]},
          {"name": "Girl", "children": [{"name": "Helmet", "active": false}, {"name": "Vest", "active": false}]},
          {"name": "Health", "components": [{"PlayerArmorManager": {
              "malArmorPieces": ["Guy/Helmet", "Guy/Vest"], "femArmorPieces": ["Girl/Helmet", "Girl/Vest"]}}]}]})"},
  };
}

TEST(PlayerArmorManagerRules, BothModelsNeedAPieceAtEveryIndex) {
  RegisterGameTypes();
  // The unbroken content has to pass first, or the problems below could not be put down to the
  // swapped fragment.
  EXPECT_EQ(ProblemsOf(ArmorContent()), "");
  const BrokenContent cases[] = {
      {"no pieces at all", "scene.json", R"(["Guy/Helmet", "Guy/Vest"])", "[]",
       "PlayerArmorManager.malArmorPieces: expected at least one armor piece, found none"},
      {"the girl short of a piece", "scene.json", R"(["Girl/Helmet", "Girl/Vest"])", R"(["Girl/Helmet"])",
       "PlayerArmorManager.femArmorPieces: expected at least as many pieces as malArmorPieces (2), found 1"},
  };
  ExpectProblems(ArmorContent(), cases);
}

}  // namespace
}  // namespace lf::test
