/*
 * Checks how weapon changes reach the run flags of the animator in use, and how a model change or
 * a stored choice decides which animator that is. The tests load a scene, fill in and broadcast
 * the shared weapon and model events, then read the flags of either animator back as a three-digit
 * string. The scene has to be loaded before an event is sent, since the listener under test is one
 * of its components.
 */
#include "game/player/PlayerAnimationController.h"

#include <string>

#include "CharacterFixture.h"
#include "engine/store/Store.h"
#include "game/core/SaveKeys.h"

namespace lf::test {
namespace {

class PlayerAnimationControllerTest : public CharacterFixture {
 protected:
  void LoadAnimation() {
    Load([this](Scene&) {
      AddModels();
      AddAnimation();
    });
  }
  void Weapon(WeaponType type) {
    Events().PlayerWeaponChangeEvent.WeaponType = type;
    EventManager::Broadcast(Events().PlayerWeaponChangeEvent);
  }
  // True puts the guy's animator in use, false the girl's.
  void ModelShown(bool bin) {
    Events().PlayerModelChangeEvent.Bin = bin;
    EventManager::Broadcast(Events().PlayerModelChangeEvent);
  }
  // "Pistol Run", "Rifle Run", "MG Run" as "100".
  static std::string Runs(const Animator* a) {
    std::string out;
    for (const char* name : {"Pistol Run", "Rifle Run", "MG Run"})
      out += a->GetBool(Animator::StringToHash(name)) ? '1' : '0';
    return out;
  }
};

TEST_F(PlayerAnimationControllerTest, EachWeaponTypeSelectsItsRun) {
  struct Case {
    WeaponType type;
    const char* runs;
  };
  // The order matters: the unknown type comes right after TwoHanded, so the "010" expected for it
  // is what TwoHanded left behind.
  const Case cases[] = {{WeaponType::MachineGun, "001"},
                        {WeaponType::OneHanded, "100"},
                        {WeaponType::TwoHanded, "010"},
                        {static_cast<WeaponType>(7), "010"}};  // an unknown type changes nothing
  LoadAnimation();
  for (const Case& c : cases) {
    Weapon(c.type);
    EXPECT_EQ(Runs(guyAnimator), c.runs) << static_cast<int>(c.type);
    EXPECT_EQ(Runs(girlAnimator), "000") << "only the animator in use is set";
  }
}

TEST_F(PlayerAnimationControllerTest, TheNewlyShownModelGetsTheCurrentRunAtOnce) {
  LoadAnimation();
  ModelShown(true);
  Weapon(WeaponType::MachineGun);
  ModelShown(false);
  EXPECT_EQ(Runs(girlAnimator), "001");
  EXPECT_EQ(animation->CurrentAnimator(), girlAnimator);
  Weapon(WeaponType::TwoHanded);
  EXPECT_EQ(Runs(guyAnimator), "001") << "the hidden model keeps what it had";
  // The guy still holds "001" from before, so this switch has to clear the old flag as well as set
  // the new one.
  ModelShown(true);
  EXPECT_EQ(Runs(guyAnimator), "010");
}

TEST_F(PlayerAnimationControllerTest, BeforeAnyModelAnnouncementTheStoredChoiceGetsTheRun) {
  struct Case {
    const char* name;
    int gen;  // -1: absent
    bool guy;
  };
  const Case cases[] = {{"empty store", -1, true}, {"the guy", 1, true}, {"the girl", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A key left by the case before would decide the animator here, so each case starts from an
    // empty store and writes its key before the load.
    engine.scene().Unload();
    Store::UseMemory();
    if (c.gen != -1) Store::SetInt(SaveKeys::Gen, c.gen);
    // Without the models' announcements, which would pick the animator themselves.
    Load([this](Scene&) {
      guyAnimator = guy->AddComponent<Animator>();
      guyAnimator->setup = AssetRef<AnimatorSetup>(&runs, "Runs");
      girlAnimator = girl->AddComponent<Animator>();
      girlAnimator->setup = AssetRef<AnimatorSetup>(&runs, "Runs");
      AddAnimation();
    });
    Weapon(WeaponType::MachineGun);
    EXPECT_EQ(Runs(guyAnimator), c.guy ? "001" : "000");
    EXPECT_EQ(Runs(girlAnimator), c.guy ? "000" : "001");
  }
}

}  // namespace
}  // namespace lf::test
