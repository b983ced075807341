/*
 * Checks that game events and button clicks start the right sounds, and that stored volumes reach
 * the audio groups. Load builds a scene with a hidden button and a manager whose sound fields each
 * point to a recipe of their own. A test then broadcasts an event and asks Playing which recipes
 * are audible, or reads the group volumes. Volumes lie in the store as the bits of a float, so
 * Bits converts them before they are written; they must be stored before Load or followed by a
 * SettingsChangedEvent.
 */
#include "game/sound/SoundManager.h"

#include <gmock/gmock.h>

#include <SDL_mixer.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "SoundFixture.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"
#include "game/core/SettingsChangedEvent.h"
#include "support/LogCapture.h"

namespace lf::test {
namespace {

using SoundField = AssetRef<SoundRecipe> SoundManager::*;

class SoundManagerTest : public SoundFixture {
 protected:
  // Every sound of the manager set, each to a recipe named after its field.
  void Load() {
    engine.scene().Load([this](Scene& s) {
      GameObject* hud = s.CreateObject("HUD");
      // The button sits under an inactive parent when the manager starts, so the manager has to
      // find buttons that are not shown yet.
      hud->SetActive(false);  // a panel shown later
      button = hud->AddChild("Restart")->AddComponent<Button>();
      manager = s.CreateObject("Sound")->AddComponent<SoundManager>();
      for (auto& [name, field] : Fields()) manager->*field = Sound(name);
      // A braced list is evaluated from left to right, so fanfareHigh is always made before
      // fanfareLow; Playing reports in that order.
      manager->bossFanfare = {Sound("fanfareHigh"), Sound("fanfareLow")};
    });
    engine.Frame(1.0f / 60.0f);
  }
  // The order here is the order in which Load creates the recipes, and so the order of the names
  // from Playing.
  static std::vector<std::pair<std::string, SoundField>> Fields() {
    return {{"enemyDeath", &SoundManager::enemyDeathSound},     {"bossEntry", &SoundManager::bossEntrySound},
            {"bossExplosion", &SoundManager::bossExplosionSound}, {"coin", &SoundManager::coinSound},
            {"armor", &SoundManager::armorSound},                 {"magnet", &SoundManager::magnetSound},
            {"speedBooster", &SoundManager::speedBoosterSound},   {"weaponBooster", &SoundManager::weaponBoosterSound},
            {"moneyBooster", &SoundManager::moneyBoosterSound},   {"water", &SoundManager::waterSound},
            {"checkpoint", &SoundManager::checkpointSound},       {"playerHurt", &SoundManager::playerHurtSound},
            {"gameOver", &SoundManager::gameOverSound},           {"click", &SoundManager::clickSound}};
  }
  // Names of the recipes playing now.
  std::vector<std::string> Playing() const {
    // Walks the recipes in creation order, not in the order the sounds began, and lists a recipe
    // once however many copies play. This is why the boss explosion is expected ahead of its
    // fanfare.
    std::vector<std::string> names;
    for (const SoundRecipe& r : recipes)
      if (Audio::PlayingCopies(r) > 0) names.push_back(r.name);
    return names;
  }

  SoundManager* manager = nullptr;
  Button* button = nullptr;
};

TEST_F(SoundManagerTest, EachEventPlaysItsOwnSound) {
  GameEventsHandler& events = GameEventsHandler::Get();
  struct Case {
    const char* name;
    std::function<void()> happen;
    std::vector<std::string> plays;
  };
  // Toggle is set when the case runs, not when the table is built: the speed booster appears with
  // true and with false on one shared event object, and the later entry would otherwise overwrite
  // the earlier.
  auto booster = [](BoosterEvent& e, bool on) {
    return [&e, on] {
      e.Toggle = on;
      EventManager::Broadcast(e);
    };
  };
  // The event goes out through its GameEvent base, so these cases also need Broadcast to reach the
  // listeners of the concrete type.
  auto send = [](GameEvent& e) { return [&e] { EventManager::Broadcast(e); }; };
  const std::vector<Case> cases = {
      {"an enemy dies", send(events.EnemyKilledEvent), {"enemyDeath"}},
      {"the boss enters", send(events.BossSpawnEvent), {"bossEntry"}},
      {"the boss explodes, with its fanfare", send(events.BossDeathEvent), {"bossExplosion", "fanfareHigh", "fanfareLow"}},
      {"a coin", send(events.MoneyCollectEvent), {"coin"}},
      {"armor", send(events.ArmorCollectEvent), {"armor"}},
      {"a magnet", send(events.MagnetActivationEvent), {"magnet"}},
      {"the speed booster starts", booster(events.BoosterSpeedCollectEvent, true), {"speedBooster"}},
      {"the weapon booster starts", booster(events.BoosterWeaponCollectEvent, true), {"weaponBooster"}},
      {"the money booster starts", booster(events.BoosterMoneyCollectEvent, true), {"moneyBooster"}},
      {"a booster runs out", booster(events.BoosterSpeedCollectEvent, false), {}},
      {"into water", [&] { events.SlowDownEvent.Toggle = true; EventManager::Broadcast(events.SlowDownEvent); }, {"water"}},
      {"out of water", [&] { events.SlowDownEvent.Toggle = false; EventManager::Broadcast(events.SlowDownEvent); }, {}},
      {"a checkpoint", send(events.PlayerCheckpointCrossEvent), {"checkpoint"}},
      {"the player is hurt", send(events.PlayerTakeDamageEvent), {"playerHurt"}},
      {"game over", send(events.GameOverEvent), {"gameOver"}},
      {"a click on a panel's button", [this] { button->gameObject().Parent()->SetActive(true); button->Click(); }, {"click"}},
  };
  Load();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.happen();
    // No frame runs after the event, so the sound has to start inside the broadcast or click
    // itself.
    EXPECT_THAT(Playing(), ::testing::ElementsAreArray(c.plays));
    // Halts all channels. The beeps last two seconds, so without this a sound would still be
    // counted in the cases after it.
    Mix_HaltChannel(-1);
  }
}

TEST_F(SoundManagerTest, EmptySoundsAreQuiet) {
  Load();
  // Cleared after the manager has started, so the field must be read when the event arrives; a
  // reference kept from the start would still play.
  manager->coinSound = {};
  EventManager::Broadcast(GameEventsHandler::Get().MoneyCollectEvent);
  EXPECT_THAT(Playing(), ::testing::IsEmpty());
}

TEST_F(SoundManagerTest, TakesItsClickListenersBackWhenItGoes) {
  Load();
  // The one button is counted although its panel was never shown.
  ASSERT_EQ(manager->ClickingButtons(), 1u);
  EXPECT_EQ(button->onClick.Count(), 1u);
  // The button belongs to another object and outlives the manager, so a listener left on it would
  // point to a destroyed component. `manager` must not be used after this line.
  engine.scene().DestroyImmediate(&manager->gameObject());
  EXPECT_EQ(button->onClick.Count(), 0u);
}

// Keeps the bit pattern and not the number: 1.0f becomes 0x3F800000, or 1065353216. Nothing is
// rounded, so the tests can compare volumes exactly.
int Bits(float value) { return static_cast<int>(std::bit_cast<int32_t>(value)); }

TEST_F(SoundManagerTest, FollowsTheStoredVolumesAndTheirChanges) {
  Store::SetInt("MusicVolume", Bits(0.3f));
  Load();
  EXPECT_EQ(Audio::Volume(Audio::Group::Music), 0.3f);
  EXPECT_EQ(Audio::Volume(Audio::Group::Effects), 0.8f) << "the default of a volume never set";

  // The bits of 0.0f are the integer 0, so a stored 0 has to mean silence and must not be mistaken
  // for a volume never set, which gives 0.8.
  Store::SetInt("EffectsVolume", Bits(0.0f));
  SettingsChangedEvent changed;
  EventManager::Broadcast(changed);
  EXPECT_EQ(Audio::Volume(Audio::Group::Effects), 0.0f);
}

TEST_F(SoundManagerTest, ABadStoredVolumeCountsAsTheDefaultWithAWarning) {
  // Not a number needs its own case: each ordered comparison with it is false, so a check for
  // below 0 or above 1 alone would let it through.
  const std::pair<const char*, int> cases[] = {
      {"above 1", Bits(1.5f)}, {"below 0", Bits(-0.1f)}, {"not a number", Bits(std::numeric_limits<float>::quiet_NaN())}};
  for (auto [name, stored] : cases) {
    SCOPED_TRACE(name);
    // Removes the scene of the previous case before its stored value changes and before the log
    // capture begins, so the one warning expected comes from this load.
    engine.scene().Unload();
    Store::SetInt("MusicVolume", stored);
    LogCapture log;
    Load();
    EXPECT_EQ(Audio::Volume(Audio::Group::Music), 0.8f);
    EXPECT_THAT(log.Messages(Log::Level::Warning), ::testing::ElementsAre(::testing::HasSubstr("MusicVolume")));
  }
}

}  // namespace
}  // namespace lf::test
