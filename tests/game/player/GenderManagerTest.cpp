/*
 * Drives the gender button through a loaded scene and checks that the choice agrees wherever it
 * shows: the active model, the icon, VarSaver::Bin, the broadcast and the store. The manager takes
 * the stored choice on creation, so a test prepares the store before it calls LoadGender.
 */
#include "game/player/GenderManager.h"

#include "CharacterFixture.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/Store.h"
#include "game/core/SaveKeys.h"
#include "game/core/VarSaver.h"
#include "support/TempFolder.h"

namespace lf::test {
namespace {

class GenderManagerTest : public CharacterFixture {
 protected:
  void LoadGender() {
    Load([this](Scene& s) {
      AddModels();
      AddGender(s);
    });
  }
  Sprite* Icon() const { return icon->sprite.Get(); }

  // Listens from before the scene loads; 1 stands for the guy and 0 for the girl.
  Heard<PlayerModelChangeEvent> modelChanges{[](const PlayerModelChangeEvent& e) { return e.Bin ? 1 : 0; }};
};

TEST_F(GenderManagerTest, TheStoredChoiceIsShownAtStart) {
  struct Case {
    const char* name;
    int stored;  // 99: absent
    bool guy;
  };
  // An absent key gives the guy, but a stored value does so only when it is 1, so 7 shows the
  // girl.
  const Case cases[] = {{"empty store", 99, true}, {"the guy", 1, true}, {"the girl", 0, false},
                        {"any other value", 7, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.scene().Unload();
    Store::UseMemory();
    if (c.stored != 99) Store::SetInt(SaveKeys::Gen, c.stored);
    LoadGender();
    EXPECT_EQ(VarSaver::Bin, c.guy);  // on creation already
    EXPECT_EQ(Icon(), c.guy ? &maleSprite : &femSprite);
    Step();
    EXPECT_EQ(guy->ActiveSelf(), c.guy);
    EXPECT_EQ(girl->ActiveSelf(), !c.guy);
    EXPECT_EQ(gender->Choice(), c.guy);
  }
}

TEST_F(GenderManagerTest, EachClickSwitchesShowsTheNewChoiceAndSavesIt) {
  TempFolder folder;
  Store::Open(folder.path());
  LoadGender();
  Step();
  // Drops what loading announced, so the final count of 2 covers the clicks alone.
  modelChanges.values.clear();

  struct Click {
    bool guy;
    int stored;
  };
  for (const Click& c : {Click{false, 0}, Click{true, 1}}) {
    ASSERT_TRUE(button->Click());
    EXPECT_EQ(guy->ActiveSelf(), c.guy);
    EXPECT_EQ(girl->ActiveSelf(), !c.guy);
    EXPECT_EQ(VarSaver::Bin, c.guy);
    EXPECT_EQ(Icon(), c.guy ? &maleSprite : &femSprite);
    EXPECT_EQ(modelChanges.values.back(), c.guy ? 1 : 0);
    EXPECT_FALSE(Store::Current().HasPendingWrites());
    ASSERT_TRUE(Store::Flush());
    // A second store reads the folder itself, so the value cannot come from the first one's
    // memory; -1 keeps a missing key apart from the girl's 0.
    KeyValueStore onDisk(folder.path());
    EXPECT_EQ(onDisk.GetInt(SaveKeys::Gen, -1), c.stored);
  }
  EXPECT_EQ(modelChanges.Count(), 2u);
  Store::UseMemory();
}

TEST_F(GenderManagerTest, AClickAfterTheManagerIsGoneDoesNothing) {
  LoadGender();
  Step();
  // Fetched first, because gender dangles once the destroy takes effect; the object itself stays,
  // with its button and icon.
  GameObject* managerObject = &gender->gameObject();
  engine.scene().Destroy(gender);
  Step();
  ASSERT_EQ(managerObject->GetComponent<GenderManager>(), nullptr);
  button->Click();
  EXPECT_TRUE(guy->ActiveSelf());
  EXPECT_FALSE(Store::HasKey(SaveKeys::Gen));
}

}  // namespace
}  // namespace lf::test
