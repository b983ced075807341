#pragma once
// Runs the shipped content through the game's own session: the same component types, the same
// engine systems (input, UI, physics) wired as the game wires them, the scene built from
// content/, a store in memory, the services writing into a fresh folder, and frames of a fixed
// length. Collects every warning and error logged meanwhile.
#include <gtest/gtest.h>

#include <cassert>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/session/GameSession.h"
#include "engine/content/ContentLoader.h"
#include "engine/store/Store.h"
#include "engine/time/Time.h"
#include "game/GameTypes.h"
#include "game/core/SaveKeys.h"
#include "support/KillZones.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace lf::test {

inline std::filesystem::path SourceDir() {
  const char* dir = std::getenv("LANEFIRE_SOURCE_DIR");
  return dir ? dir : ".";
}
inline std::filesystem::path ShippedContentDir() { return SourceDir() / "content"; }

class ShippedScene : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  static void SetUpTestSuite() {
    RegisterGameTypes();
    load_ = new ContentLoad(LoadContent(ShippedContentDir().string()));
  }
  static void TearDownTestSuite() {
    delete load_;
    load_ = nullptr;
  }

  // The options of the fixture's session, and of any other a test makes for a run of its own.
  SessionOptions SessionSettings() const {
    SessionOptions options;
    options.dataDir = dataFolder.path();
    options.storeInMemory = true;
    options.seed = 7;
    options.contentFolder = ShippedContentDir().string();
    return options;
  }

  void SetUp() override {
    for (const Problem& p : load_->problems) ADD_FAILURE() << p.Text();
    ASSERT_TRUE(load_->Ok());
  }
  void TearDown() override { engine().scene().Unload(); }

  // Builds the scene as the game starts it (the store is set up before). Unless the test asks
  // for a first launch, the start panel counts as seen, so play runs at once.
  void Load() {
    const ContentSet& content = *load_->content;
    if (!firstLaunch && !Store::HasKey(SaveKeys::FirstLaunch)) Store::SetInt(SaveKeys::FirstLaunch, 0);
    session->Load(content);
  }

  // A player who takes many hits before falling. Not for long runs: a magnet sets health to 1
  // (its price), and the next hit ends the run; those shield the player from fire instead.
  // Call before Load: the player reads its health from the store as it is created.
  static void StoreSturdyPlayer() { Store::SetInt(SaveKeys::CurrentHealth, 1 << 20); }

  // Takes the player's hit box off the layer that enemies' shots damage and stop at, so they
  // fly through it: for runs that watch the road rather than the fight. Call after Load.
  void ShieldPlayerFromFire() { Find("Player/Hitbox").SetLayer(Content().LayerIndex("Default")); }

  // Switches off the trigger of every kill zone on the road so far: for runs that watch the
  // road while the player stands still and still crosses checkpoints and level ends. Call
  // between frames, as chunks with zones keep coming.
  void DisarmKillZones() { test::DisarmKillZones(engine().scene()); }

  // Takes the player's body off the layer that pickups and zones meet, so neither a kill zone,
  // water nor a magnet touches a run that watches the fight rather than the road (checkpoints
  // and level ends are not crossed either). Call after Load.
  void KeepPlayerOutOfZones() { Find("Player").SetLayer(Content().LayerIndex("Default")); }

  void Step(int frames = 1, bool render = false) {
    for (int i = 0; i < frames; ++i) session->Frame(kDt, render);
  }

  GameObject& Find(std::string_view path) {
    GameObject* object = engine().scene().Find(path);
    if (!object) ADD_FAILURE() << "the shipped scene has no object " << path;
    assert(object && "the fixture's callers name objects of the shipped scene");
    return *object;
  }
  template <class T>
  T& Get(std::string_view path) {
    T* component = Find(path).template GetComponent<T>();
    if (!component) ADD_FAILURE() << path << " has no " << T::kTypeName;
    assert(component && "the fixture's callers name components of the shipped scene");
    return *component;
  }

  static const ContentSet& Content() { return *load_->content; }
  // The warnings and errors logged so far.
  std::vector<std::string> Problems() const { return log.Messages(Log::Level::Warning); }

  // True: the store is left as it is, so an empty one shows the start panel and the tutorial.
  bool firstLaunch = false;
  TempFolder dataFolder;
  LogCapture log;  // before the session: it hears the engine's teardown too
  std::unique_ptr<GameSession> session = std::make_unique<GameSession>(SessionSettings());
  Engine& engine() { return session->engine(); }
  Input& input() { return session->input(); }
  UiSystem& ui() { return session->ui(); }
  PhysicsWorld& physics() { return session->physics(); }

  // A fresh session in place of this one: an empty store, time at frame 0, the random
  // generator seeded anew, the scene not loaded.
  void NewSession() {
    session.reset();
    session = std::make_unique<GameSession>(SessionSettings());
  }

 private:
  static inline ContentLoad* load_ = nullptr;
};

}  // namespace lf::test
