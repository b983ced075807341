/*
 * Checks how stored values, damage, armor, magnets and upgrades move the player's health and its
 * threshold, and how pieces, label, published run values and game over follow. The usual path is
 * to write the store, load the scene, run one frame and then act, because health is read on
 * creation but the maximum is announced only in the first frame. Recorders in the fixture collect
 * the announcements. The last tests reload the scene to see which health survives a restart.
 */
#include "game/player/PlayerHealthManager.h"

#include <climits>
#include <string>
#include <vector>

#include "CharacterFixture.h"
#include "engine/store/Store.h"
#include "game/core/SaveKeys.h"
#include "game/core/VarSaver.h"
#include "support/LogCapture.h"

namespace lf::test {
namespace {

// Marks a key that is not written at all, which leaves 0 and negative numbers free to be used as
// stored values.
constexpr int kAbsent = INT_MIN;

// The value is the amount for Damage and the level for Upgrade; Armor and Magnet ignore it.
struct Act {
  enum Kind { Damage, Armor, Magnet, Upgrade } kind;
  int value = 0;
};

class PlayerHealthManagerTest : public CharacterFixture {
 protected:
  // Call it before the scene is loaded, since health is read from the store on creation.
  void Stored(int storedHealth, int storedMax) {
    if (storedHealth != kAbsent) Store::SetInt(SaveKeys::CurrentHealth, storedHealth);
    if (storedMax != kAbsent) Store::SetInt(SaveKeys::MaxHealth, storedMax);
  }
  // The step runs the first frame, in which the maximum is announced. Tests that look at the state
  // before that load the scene themselves.
  void LoadHealth() {
    Load([this](Scene&) { AddHealth(); });
    Step();
  }
  void Do(const Act& act) {
    switch (act.kind) {
      case Act::Damage:
        hitbox->TakeDamage(act.value);
        break;
      case Act::Armor:
        EventManager::Broadcast(Events().ArmorCollectEvent);
        break;
      case Act::Magnet:
        EventManager::Broadcast(Events().MagnetActivationEvent);
        break;
      case Act::Upgrade:
        Events().PlayerArmorUpgradeEvent.Level = act.value;
        EventManager::Broadcast(Events().PlayerArmorUpgradeEvent);
        break;
    }
  }

  // The recorders belong to the fixture and not to the scene, so they keep listening across loads
  // and hear the announcement of the first frame.
  Heard<PlayerMaxArmorChangeEvent> maxArmor{[](const PlayerMaxArmorChangeEvent& e) { return e.MaxArmor; }};
  Heard<GameOverEvent> gameOvers;
  Heard<MoneyCollectEvent> moneyPickups;
};

TEST_F(PlayerHealthManagerTest, HealthFollowsDamagePickupsMagnetsAndUpgrades) {
  struct Case {
    const char* name;
    int storedHealth, storedMax;
    std::vector<Act> acts;
    int health, threshold;
    // Health below 1 leaves the pieces alone: a hit of 3 at health 2 gives -1 and still shows the
    // "1000" of health 2.
    const char* shown;  // pieces shown on both models
    const char* label;
    // Hidden at the loss and not brought back by later pickups, even when they raise health above
    // 0 again.
    bool labelShown;
    std::vector<int> maxArmor;  // announcements, the one before the first frame included
    size_t gameOvers, moneyPickups;
  };
  // Upgrade level L sets health and threshold to L + 1, so level 3 gives 4, and INT_MAX stays
  // INT_MAX because adding 1 would overflow. Armor adds 1 below the threshold and pays money at
  // it; a magnet sets health to 1. In the case that goes on after the loss, health runs 1 - 5 =
  // -4, then 1 by the magnet, then 2 by the armor, and the last hit of 4 is ignored.
  const Case cases[] = {
      {"first launch", kAbsent, kAbsent, {}, 1, 1, "0000", "1", true, {1}, 0, 0},
      {"armor at the threshold pays money", kAbsent, kAbsent, {{Act::Armor}}, 1, 1, "0000", "1", true, {1}, 0, 1},
      {"armor below the threshold adds a piece", 2, 3, {{Act::Armor}}, 3, 3, "1100", "3", true, {3}, 0, 0},
      {"upgrade to level 3", kAbsent, kAbsent, {{Act::Upgrade, 3}}, 4, 4, "1110", "4", true, {1, 4}, 0, 0},
      {"upgrade refills a damaged player", 2, 4, {{Act::Upgrade, 4}}, 5, 5, "1111", "5", true, {4, 5}, 0, 0},
      {"damage 2 at health 4", 4, 4, {{Act::Damage, 2}}, 2, 4, "1000", "2", true, {4}, 0, 0},
      {"damage to exactly 0", 1, 1, {{Act::Damage, 1}}, 0, 1, "0000", "0", false, {1}, 1, 0},
      {"damage 3 at health 2, then a second hit", 2, 2, {{Act::Damage, 3}, {Act::Damage, 1}}, -1, 2, "1000", "-1",
       false, {2}, 1, 0},
      {"pickups still act after the loss, damage does not", 1, 2,
       {{Act::Damage, 5}, {Act::Magnet}, {Act::Armor}, {Act::Damage, 4}}, 2, 2, "1000", "2", false, {2}, 1, 0},
      {"magnet at 5", 5, 5, {{Act::Magnet}}, 1, 5, "0000", "1", true, {5}, 0, 0},
      {"more health than pieces", 6, 9, {{Act::Armor}}, 7, 9, "1111", "7", true, {9}, 0, 0},
      {"stored values below 1 read as 1", -3, 0, {}, 1, 1, "0000", "1", true, {1}, 0, 0},
      {"an upgrade to the largest level stops at the largest health", kAbsent, kAbsent, {{Act::Upgrade, INT_MAX}},
       INT_MAX, INT_MAX, "1111", "2147483647", true, {1, INT_MAX}, 0, 0},
  };
  LogCapture log;  // the stored values below 1 are named there; see the test below
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.scene().Unload();
    Store::UseMemory();
    // Cleared after the old scene is gone and before the new one loads, so the counts hold this
    // case alone, its first announcement included.
    maxArmor.values.clear();
    gameOvers.values.clear();
    moneyPickups.values.clear();
    Stored(c.storedHealth, c.storedMax);
    LoadHealth();
    for (const Act& act : c.acts) Do(act);

    EXPECT_EQ(health->Health(), c.health);
    EXPECT_EQ(health->threshold, c.threshold);
    EXPECT_EQ(Shown(guyPieces), c.shown);
    EXPECT_EQ(Shown(girlPieces), c.shown);
    EXPECT_EQ(label->Text(), c.label);
    EXPECT_EQ(label->gameObject().ActiveSelf(), c.labelShown);
    EXPECT_EQ(maxArmor.values, c.maxArmor);
    EXPECT_EQ(gameOvers.Count(), c.gameOvers);
    EXPECT_EQ(moneyPickups.Count(), c.moneyPickups);
  }
}

TEST_F(PlayerHealthManagerTest, StartShowsTheStoredHealthAndAnnouncesTheMaximumBeforeTheFirstUpdate) {
  Stored(3, 4);
  Load([this](Scene&) { AddHealth(); });
  EXPECT_EQ(health->Health(), 3);
  EXPECT_EQ(Shown(guyPieces), "1100");  // set on creation already
  EXPECT_TRUE(maxArmor.values.empty());
  Step();
  EXPECT_EQ(maxArmor.values, std::vector<int>{4});
  EXPECT_EQ(label->Text(), "3");
}

TEST_F(PlayerHealthManagerTest, HealthAndTheAnnouncedMaximumArePublishedAsTheyChange) {
  Stored(2, 3);
  Load([this](Scene&) { AddHealth(); });
  EXPECT_EQ(VarSaver::Run().health, 2) << "from creation on";
  EXPECT_EQ(VarSaver::Run().maxHealth, 0) << "not announced yet";
  Step();
  EXPECT_EQ(VarSaver::Run().maxHealth, 3);
  Do({Act::Damage, 1});
  EXPECT_EQ(VarSaver::Run().health, 1);
  Do({Act::Upgrade, 4});
  EXPECT_EQ(VarSaver::Run().health, 5);
  EXPECT_EQ(VarSaver::Run().maxHealth, 5);
  // Health goes to 5 - 9 = -4 without stopping at 0, and is published that way.
  Do({Act::Damage, 9});
  EXPECT_EQ(VarSaver::Run().health, -4) << "the health a game over leaves";
}

TEST_F(PlayerHealthManagerTest, StoredValuesBelowOneAreNamedInTheLog) {
  LogCapture log;
  // Both values act as 1, but the log gives the key with the number that was really stored.
  Stored(0, -2);
  LoadHealth();
  EXPECT_TRUE(log.Mentions("\"CurrentHealth\" is 0", Log::Level::Warning));
  EXPECT_TRUE(log.Mentions("\"MaxHealth\" is -2", Log::Level::Warning));
}

TEST_F(PlayerHealthManagerTest, TheLabelIsGivenTheLastHealthBeforeTheGameOverIsHeard) {
  Stored(2, 2);
  LoadHealth();
  std::string labelAtGameOver;
  // Starts as true so that the test fails if the game over is never heard.
  bool labelShownAtGameOver = true;
  // The label is read inside the broadcast; after TakeDamage returns it could no longer be told
  // whether the label or the game over came first.
  gameOvers.onHeard = [&] {
    labelAtGameOver = label->Text();
    labelShownAtGameOver = label->gameObject().ActiveSelf();
  };
  hitbox->TakeDamage(3);
  EXPECT_EQ(labelAtGameOver, "-1");
  EXPECT_FALSE(labelShownAtGameOver);
}

// A kill zone ends the run without the health manager, which may then announce it once more.
TEST_F(PlayerHealthManagerTest, AGameOverFromElsewhereLeavesDamageInForce) {
  Stored(2, 2);
  LoadHealth();
  EventManager::Broadcast(Events().GameOverEvent);
  // Only the manager's own loss makes it ignore damage, so this hit takes health from 2 to 0 and
  // announces a second game over.
  hitbox->TakeDamage(2);
  EXPECT_EQ(gameOvers.Count(), 2u);
  EXPECT_FALSE(health->IsActive());
}

TEST_F(PlayerHealthManagerTest, ARestartReadsBackTheHealthOfTheLastCheckpoint) {
  Stored(3, 3);
  LoadHealth();
  // Health 3 drops to 2, which the checkpoint stores. The later hit takes it to 0, so reading 2
  // after the reload proves that neither the starting health nor the lost one came back.
  hitbox->TakeDamage(1);
  EventManager::Broadcast(Events().PlayerCheckpointCrossEvent);
  EXPECT_EQ(Store::GetInt(SaveKeys::CurrentHealth, 0), 2);
  EXPECT_EQ(Store::GetInt(SaveKeys::MaxHealth, 0), 3);  // the money manager's to write
  hitbox->TakeDamage(2);  // lost after the checkpoint
  ASSERT_EQ(gameOvers.Count(), 1u);

  engine.scene().RequestReload();
  Step(2);  // the recipe runs again and points the fixture at the new objects
  EXPECT_EQ(health->Health(), 2);
  EXPECT_TRUE(health->IsActive());
  EXPECT_EQ(Shown(guyPieces), "1000");
  EXPECT_EQ(label->Text(), "2");
}

TEST_F(PlayerHealthManagerTest, ARestartWithoutACheckpointStartsAtOne) {
  LoadHealth();
  EventManager::Broadcast(Events().ArmorCollectEvent);
  Events().PlayerArmorUpgradeEvent.Level = 2;
  // Level 2 raises health and threshold to 3, but without a checkpoint neither reaches the store,
  // so the reload finds no keys and starts both at 1.
  EventManager::Broadcast(Events().PlayerArmorUpgradeEvent);
  engine.scene().RequestReload();
  Step(2);
  EXPECT_EQ(health->Health(), 1);
  EXPECT_EQ(health->threshold, 1);
}

}  // namespace
}  // namespace lf::test
