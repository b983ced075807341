/*
 * Checks the shared event instances against a table of what they should be. Catalogue pairs an
 * instance with its expected name, its payload as text and a function that builds a fresh object
 * of the same type; Payload makes that text by sending a FieldLister through VisitPayload. One
 * test walks the table for names, class numbers and order, another for payloads at construction.
 * The booster tests then change shared instances, which stay changed for whatever runs later in
 * the process.
 */
#include "game/core/GameEventsHandler.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/core/EventManager.h"

namespace lf {
namespace {

// Writes each payload field as "Name:kind=value" so a test can compare whole payloads.
class FieldLister final : public EventPayloadVisitor {
 public:
  // The kind is part of the text, so a field that changed from int to float fails the comparison
  // even if its value is still zero.
  void Visit(const char* name, bool v) override { Add(name, "bool", v ? "true" : "false"); }
  void Visit(const char* name, int v) override { Add(name, "int", std::to_string(v)); }
  // std::to_string writes six decimals, which is why a zero speed reads 0.000000 in the table.
  void Visit(const char* name, float v) override { Add(name, "float", std::to_string(v)); }
  void VisitRef(const char* name, ObjectId id) override { Add(name, "ref", id ? "set" : "none"); }
  void VisitEnum(const char* name, int v, std::span<const char* const> names) override {
    // The sign is checked before the cast, since a negative number turned into size_t would become
    // huge. A value outside the names shows as a question mark instead of reading past the span.
    Add(name, "enum", v >= 0 && static_cast<size_t>(v) < names.size() ? names[v] : "?");
  }

  std::string text;

 private:
  void Add(const char* name, const char* kind, const std::string& value) {
    // The blank goes in front of a field only when one came before it, as in \"Transform:ref=none
    // Cost:int=0\". An event without fields leaves the text empty.
    text += (text.empty() ? "" : " ") + std::string(name) + ":" + kind + "=" + value;
  }
};

std::string Payload(const GameEvent& e) {
  FieldLister lister;
  e.VisitPayload(lister);
  return lister.text;
}

struct Row {
  // Not owned: it points into the process-wide holder, so rows can be copied and dropped freely.
  const GameEvent* instance;
  const char* name;
  const char* freshPayload;  // the payload fields as constructed
  std::unique_ptr<GameEvent> (*makeFresh)();
};

// The field's own type makes the fresh instance, so a field of the wrong class shows.
template <class T>
Row R(const T& instance, const char* name, const char* freshPayload) {
  // The lambda captures nothing, so it converts to the plain function pointer in Row. T is deduced
  // from the holder's field, not from the name given beside it.
  return {&instance, name, freshPayload, [] { return std::unique_ptr<GameEvent>(std::make_unique<T>()); }};
}

// Every shared instance in the holder's order of construction, with the payload its class
// declares.
std::vector<Row> Catalogue() {
  // The order of the rows matters, because the order test compares the addresses of neighbours. A
  // new event needs a row at its place in the holder, and the count checked below has to grow with
  // it.
  auto& h = GameEventsHandler::Get();
  return {
      R(h.GameStartEvent, "GameStartEvent", ""),
      R(h.GameOverEvent, "GameOverEvent", "IsWin:bool=false"),
      R(h.PlayerProgressEvent, "PlayerProgressEvent", ""),
      R(h.MoneyCollectEvent, "MoneyCollectEvent", ""),
      R(h.ArmorCollectEvent, "ArmorCollectEvent", ""),
      R(h.BoosterSpeedCollectEvent, "BoosterSpeedCollectEvent", "Toggle:bool=false"),
      R(h.BoosterWeaponCollectEvent, "BoosterWeaponCollectEvent", "Toggle:bool=false"),
      R(h.BoosterMoneyCollectEvent, "BoosterMoneyCollectEvent", "Toggle:bool=false"),
      R(h.SlowDownEvent, "SlowDownEvent", "Toggle:bool=false"),
      R(h.MagnetActivationEvent, "MagnetActivationEvent", ""),
      R(h.LevelPreparedEvent, "LevelPreparedEvent", ""),
      R(h.BossSpawnEvent, "BossSpawnEvent", ""),
      R(h.BossDeathEvent, "BossDeathEvent", ""),
      R(h.PlayerTakeDamageEvent, "PlayerTakeDamageEvent", "Damage:int=0"),
      R(h.PlayerDPSUpgradeEvent, "PlayerDPSUpgradeEvent", "Level:int=0"),
      R(h.PlayerArmorUpgradeEvent, "PlayerArmorUpgradeEvent", "Level:int=0"),
      R(h.PlayerMoneyUpgradeEvent, "PlayerMoneyUpgradeEvent", ""),
      R(h.PlayerTargetChangeEvent, "PlayerTargetChangeEvent", "Target:ref=none"),
      R(h.PlayerCheckpointCrossEvent, "PlayerCheckpointCrossEvent", "Section:int=0"),
      R(h.LevelFinishedSpawningEvent, "LevelFinishedSpawningEvent", ""),
      R(h.EnemySpawnedEvent, "EnemySpawnedEvent", "EnemyController:ref=none"),
      R(h.EnemyKilledEvent, "EnemyKilledEvent", "Transform:ref=none Cost:int=0"),
      R(h.PlayerDamageChangeEvent, "PlayerDamageChangeEvent", "Damage:int=0 UpgradeLevel:int=0"),
      R(h.PlayerMaxArmorChangeEvent, "PlayerMaxArmorChangeEvent", "MaxArmor:int=0"),
      R(h.LevelSpeedChangeEvent, "LevelSpeedChangeEvent", "Speed:float=0.000000"),
      R(h.PlayerFinishLevelEvent, "PlayerFinishLevelEvent", ""),
      R(h.TutorialShowEvent, "TutorialShowEvent", ""),
      R(h.MoneyAmountChangeEvent, "MoneyAmountChangeEvent", "Amount:int=0"),
      R(h.TutorialToggleEvent, "TutorialToggleEvent", "Toggle:bool=false"),
      R(h.PlayerWeaponChangeEvent, "PlayerWeaponChangeEvent", "WeaponType:enum=OneHanded"),
      R(h.AmbienceChangeEvent, "AmbienceChangeEvent", "Number:int=0"),
      R(h.PlayerModelChangeEvent, "PlayerModelChangeEvent", "Bin:bool=false"),
      R(h.PlayerChangeModelRequestEvent, "PlayerChangeModelRequestEvent", "Bin:bool=false"),
  };
}

TEST(GameEventsHandler, HoldsEveryClassOnceInConstructionOrder) {
  const auto rows = Catalogue();
  ASSERT_EQ(rows.size(), 33u);
  std::set<EventClassId> classes;
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].name);
    EXPECT_STREQ(rows[i].instance->EventName(), rows[i].name);
    // The second part of insert's result is false when the number is already in the set.
    EXPECT_TRUE(classes.insert(rows[i].instance->ClassId()).second) << "class number shared";
    // One holder object builds its fields in declaration order, and a later field sits at a
    // higher address: rising addresses are the construction order.
    if (i > 0) {
      EXPECT_LT(static_cast<const void*>(rows[i - 1].instance), static_cast<const void*>(rows[i].instance));
    }
  }
  // Two calls must give the same holder, or references taken to its events in different places
  // would be to different objects.
  EXPECT_EQ(&GameEventsHandler::Get(), &GameEventsHandler::Get());
}

TEST(GameEventsHandler, ClassesDeclareTheirPayloadFieldsZeroed) {
  // Fresh objects, not the shared instances: other tests write into those.
  for (const auto& row : Catalogue()) {
    auto fresh = row.makeFresh();
    // Equal class numbers show that the field's declared type is also the class its instance
    // reports.
    EXPECT_EQ(fresh->ClassId(), row.instance->ClassId()) << row.name;
    EXPECT_EQ(Payload(*fresh), row.freshPayload) << row.name;
  }
}

TEST(GameEventsHandler, BoosterClassesShareTheBoosterPayload) {
  auto& h = GameEventsHandler::Get();
  // The pointers are to the base class, so Toggle is written through BoosterEvent while the
  // payload is read from the derived object.
  BoosterEvent* boosters[] = {&h.BoosterSpeedCollectEvent, &h.BoosterWeaponCollectEvent, &h.BoosterMoneyCollectEvent};
  for (BoosterEvent* b : boosters) {
    b->Toggle = true;
    EXPECT_EQ(Payload(*b), "Toggle:bool=true") << b->EventName();
    // Sharing the base's payload must not mean sharing its class number.
    EXPECT_NE(b->ClassId(), BoosterEvent::StaticClassId());
    b->Toggle = false;
  }
}

// A booster kept by its receiver and broadcast again later is the same object with the new
// payload, and every receiver sees it.
struct BoosterKeeper {
  // Takes the base class, so the same handler fits any booster event. Keeping the address works
  // because the instance lives in the process-wide holder.
  void OnBoosterCollect(BoosterEvent& e) {
    kept = &e;
    // The value is copied now, since the kept pointer will show whatever is written to the event
    // later.
    toggles.push_back(e.Toggle);
  }
  BoosterEvent* kept = nullptr;
  std::vector<bool> toggles;
};

TEST(GameEventsHandler, KeptInstanceRebroadcastsWithNewPayload) {
  // Drops listeners that earlier tests in the same process may have left.
  EventManager::Clear();
  auto& speed = GameEventsHandler::Get().BoosterSpeedCollectEvent;
  BoosterKeeper keeper;
  Connection keeping = EventManager::AddListener<BoosterSpeedCollectEvent>(&keeper, &BoosterKeeper::OnBoosterCollect);
  speed.Toggle = true;
  EventManager::Broadcast(speed);
  // Has to be fatal: the next line dereferences the kept pointer, which stays null if the handler
  // did not run.
  ASSERT_EQ(keeper.kept, &speed);
  keeper.kept->Toggle = false;
  // Here the static type is just BoosterEvent. The listener subscribed to BoosterSpeedCollectEvent
  // still has to hear it, so delivery must go by the object's own class; the second entry in
  // toggles proves that it does.
  EventManager::Broadcast(*keeper.kept);
  EXPECT_EQ(keeper.toggles, (std::vector<bool>{true, false}));
  EXPECT_FALSE(speed.Toggle);
  EventManager::Clear();
}

}  // namespace
}  // namespace lf
