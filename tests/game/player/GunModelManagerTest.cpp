/*
 * Checks how a level in force picks one gun model out of several, and what follows from the pick:
 * the weapon type broadcast, the shooter's muzzle and the left-hand goals. A level reaches the
 * manager from the store on creation, or later through Request, which broadcasts a damage change
 * that is handled before the call returns. A last test works on scene content as text and checks
 * the rules that tie the level list to the gun list.
 */
#include "game/player/GunModelManager.h"

#include <vector>

#include "CharacterFixture.h"
#include "engine/store/Store.h"
#include "game/GameTypes.h"
#include "game/core/SaveKeys.h"
#include "game/player/WeaponUpgradeManager.h"
#include "support/ContentTexts.h"

namespace lf::test {
namespace {

// Counts how often its gun model is shown.
class ShowCount : public Component {
  LF_COMPONENT(ShowCount)
 public:
  // The models start inactive, so the first call is the first showing; a gun already shown counts
  // again only if it was hidden in between.
  void OnEnable() override { ++shown; }
  int shown = 0;
};

class GunModelManagerTest : public CharacterFixture {
 protected:
  void LoadGuns() {
    Load([this](Scene&) {
      AddGuns();
      // Added within the load, so the counters exist before the manager wakes and shows its first
      // gun. counts[i] belongs to gunModels[i]; the list is appended to and never cleared, so a
      // test loads once.
      for (WeaponModelController* gun : gunModels) counts.push_back(gun->gameObject().AddComponent<ShowCount>());
    });
  }
  void Request(int effectiveLevel) {
    Events().PlayerDamageChangeEvent.UpgradeLevel = effectiveLevel;
    EventManager::Broadcast(Events().PlayerDamageChangeEvent);
  }

  std::vector<ShowCount*> counts;
  // Made before the load, so the type announced on creation is the first value.
  Heard<PlayerWeaponChangeEvent> weaponTypes{[](const PlayerWeaponChangeEvent& e) { return static_cast<int>(e.WeaponType); }};
};

TEST_F(GunModelManagerTest, ShowsTheGunOfTheLargestLevelNotAboveTheOneInForce) {
  // Hides the fixture's Step() inside this test, which runs no frames.
  struct Step {
    const char* name;
    int level;
    int gun;             // shown after the request
    int key;             // its level
    int timesShown;      // how often that gun has been shown so far
    size_t announced;    // weapon types announced so far
  };
  // The rows build on each other, so their order matters. The manager keeps the key it chose, not
  // the level requested, and skips a request equal to that key. Level 6 chooses key 4; 7 differs
  // from 4, so gun 1 is shown and announced again. After 25 chooses key 20, a second 25 repeats
  // the showing, while 20 changes nothing.
  const Step steps[] = {
      {"the gun of the key itself again", 0, 0, 0, 1, 1},
      {"between two keys", 6, 1, 4, 1, 2},
      {"the same key from another level", 7, 1, 4, 2, 3},
      {"past the last key", 25, 5, 20, 1, 4},
      {"the booster on top of 20, shown again", 25, 5, 20, 2, 5},
      {"the booster's end at 20", 20, 5, 20, 2, 5},
      {"back down", 12, 3, 12, 1, 6},
      {"a level below the first key", -3, 0, 0, 2, 7},
  };
  LoadGuns();  // the empty store's level 0 shows gun 0 on creation
  ASSERT_EQ(ShownGun(), 0);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    Request(s.level);
    EXPECT_EQ(ShownGun(), s.gun);
    EXPECT_EQ(gunManager->LastLevel(), s.key);
    EXPECT_EQ(gunManager->CurrentModel(), gunModels[static_cast<size_t>(s.gun)]);
    EXPECT_EQ(counts[static_cast<size_t>(s.gun)]->shown, s.timesShown);
    EXPECT_EQ(weaponTypes.Count(), s.announced);
    EXPECT_EQ(weaponTypes.values.back(), static_cast<int>(gunModels[static_cast<size_t>(s.gun)]->type));
  }
}

TEST_F(GunModelManagerTest, EachChangeMovesTheMuzzleAndTheLeftHandGoalsOnce) {
  LoadGuns();
  // The largest key not above 9 is 8, the third one, so gun 2 is shown, with its grip at x = 2.
  Request(9);
  GameObject* grip = gunModels[2]->GetLeftHandTarget();
  EXPECT_EQ(shooter->muzzleTransform.Get(), gunModels[2]->GetMuzzleTransform());
  for (const ObjectRef& goal : gunManager->leftHandIKTransforms)
    EXPECT_EQ(goal->transform().Position(), Vec3(2.0f, 1.0f, 0.5f));

  grip->transform().SetPosition(Vec3(7.0f));  // the goals are not kept on it every frame
  Step(2);
  for (const ObjectRef& goal : gunManager->leftHandIKTransforms)
    EXPECT_EQ(goal->transform().Position(), Vec3(2.0f, 1.0f, 0.5f));
  Request(10);  // the same gun again: moved onto the grip where it is now
  for (const ObjectRef& goal : gunManager->leftHandIKTransforms) EXPECT_EQ(goal->transform().Position(), Vec3(7.0f));
}

TEST_F(GunModelManagerTest, TheStoredLevelIsShownAndAnnouncedOnCreation) {
  // 13 falls to key 12, which is gun 3, the second of the two-handed pair.
  Store::SetInt(SaveKeys::WeaponUpgradeLevel, 13);
  LoadGuns();
  EXPECT_EQ(ShownGun(), 3);
  // Comparing the whole list also proves that creation announces exactly once.
  EXPECT_EQ(weaponTypes.values, std::vector<int>{static_cast<int>(WeaponType::TwoHanded)});
  EXPECT_EQ(shooter->muzzleTransform.Get(), gunModels[3]->GetMuzzleTransform());
}

// The store is a file a player can edit.
TEST_F(GunModelManagerTest, AStoredLevelBelowZeroShowsTheFirstGun) {
  Store::SetInt(SaveKeys::WeaponUpgradeLevel, -5);
  LoadGuns();
  EXPECT_EQ(ShownGun(), 0);
  // The key of the gun shown is kept, not the stored -5.
  EXPECT_EQ(gunManager->LastLevel(), 0);
}

// The click's model announcement makes the weapon manager announce the same level again.
TEST_F(GunModelManagerTest, AModelSwitchNeverChangesTheGunShown) {
  // 9 lies between keys 8 and 12, so hearing it again differs from the kept key 8 and is not
  // skipped: gun 2 has to survive being chosen anew.
  Store::SetInt(SaveKeys::WeaponUpgradeLevel, 9);
  Load([this](Scene& s) {
    AddModels();
    player->AddChild("Weapon")->AddComponent<WeaponUpgradeManager>();
    AddGuns();
    AddGender(s);
  });
  Step();
  ASSERT_EQ(ShownGun(), 2);
  // Two clicks switch to the other model and back.
  for (int click = 0; click < 2; ++click) {
    button->Click();
    EXPECT_EQ(ShownGun(), 2);
  }
  EXPECT_EQ(weaponTypes.values.back(), static_cast<int>(WeaponType::TwoHanded));
}

// Three guns on the shooter's object; the shooter's own fields as the game needs them.
ContentTexts GunContent() {
  // The broken cases find their passages by exact text, so a change of spacing or order here must
  // be repeated there.
  return {
      {"templates/Shot.json", R"({"components": [{"BulletController": {}}]})"},
      {"scene.json", R"({"objects": [
          {"name": "Weapon", "components": [{"WeaponUpgradeManager": {}}]},
          {"name": "Hand Goal"},
          {"name": "Gun", "components": [
              {"BulletShooter": {"bulletPrefab": "Shot", "muzzleTransform": "Gun/Pistol/Muzzle", "_upgradeManager": "Weapon"}},
              {"GunModelManager": {"guns": ["Gun/Pistol", "Gun/Rifle", "Gun/MG"], "upgradeLevels": [0, 4, 8],
                                   "leftHandIKTransforms": ["Hand Goal"]}}],
           "children": [
              {"name": "Pistol", "active": false, "children": [{"name": "Muzzle"}, {"name": "Grip"}],
               "components": [{"WeaponModelController": {"muzzleTransform": "Gun/Pistol/Muzzle",
                   "leftHandTarget": "Gun/Pistol/Grip", "type": "OneHanded"}}]},
              {"name": "Rifle", "active": false, "children": [{"name": "Muzzle"}, {"name": "Grip"}],
               "components": [{"WeaponModelController": {"muzzleTransform": "Gun/Rifle/Muzzle",
                   "leftHandTarget": "Gun/Rifle/Grip", "type": "TwoHanded"}}]},
              {"name": "MG", "active": false, "children": [{"name": "Muzzle"}, {"name": "Grip"}],
               "components": [{"WeaponModelController": {"muzzleTransform": "Gun/MG/Muzzle",
                   "leftHandTarget": "Gun/MG/Grip", "type": "MachineGun"}}]}]}]})"},
  };
}

TEST(GunModelManagerRules, LevelsAscendFromZeroWithOnePerGun) {
  RegisterGameTypes();
  // The unbroken content must pass first, so that each problem below comes from its edit alone.
  EXPECT_EQ(ProblemsOf(GunContent()), "");
  // Each case names a file, the passage to replace, its replacement and the problem expected. With
  // both lists empty the counts still agree, 0 and 0, so that case needs the rule of at least one
  // gun. The last case also removes the comma after the shooter, which keeps the JSON valid.
  const BrokenContent cases[] = {
      {"not from 0", "scene.json", "[0, 4, 8]", "[2, 4, 8]",
       "GunModelManager.upgradeLevels: expected the first level to be 0, found 2"},
      {"a repeat", "scene.json", "[0, 4, 8]", "[0, 4, 4]",
       "GunModelManager.upgradeLevels: expected ascending levels without repeats, found 4 after 4"},
      {"out of order", "scene.json", "[0, 4, 8]", "[0, 8, 4]",
       "GunModelManager.upgradeLevels: expected ascending levels without repeats, found 4 after 8"},
      {"a level with no gun", "scene.json", "[0, 4, 8]", "[0, 4, 8, 12]",
       "GunModelManager.upgradeLevels: expected one level per gun (3), found 4"},
      {"a gun with no level", "scene.json", "[0, 4, 8]", "[0, 4]",
       "GunModelManager.upgradeLevels: expected one level per gun (3), found 2"},
      {"no levels and no guns", "scene.json", R"(["Gun/Pistol", "Gun/Rifle", "Gun/MG"], "upgradeLevels": [0, 4, 8])",
       R"([], "upgradeLevels": [])", "GunModelManager.guns: expected at least one gun, found none"},
      {"away from the shooter", "scene.json",
       R"({"BulletShooter": {"bulletPrefab": "Shot", "muzzleTransform": "Gun/Pistol/Muzzle", "_upgradeManager": "Weapon"}},)",
       "",
       "GunModelManager: expected a BulletShooter on the gun model manager's object, found none"},
  };
  ExpectProblems(GunContent(), cases);
}

}  // namespace
}  // namespace lf::test
