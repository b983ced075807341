/*
 * Drives GameSession from outside and reads the effects through the static Store, Time and Runtime
 * calls, which answer for whichever runtime is current. The order is construct, Load, Frame or
 * store writes, then Finish. Sessions that must end early sit in an inner block, because leaving
 * it brings the outer runtime back and lets a second session open the same folder. The content is
 * loaded once for the suite and lent to each Load.
 */
#include "app/session/GameSession.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/cli/InputScript.h"
#include "engine/content/ContentLoader.h"
#include "engine/runtime/Runtime.h"
#include "engine/store/Store.h"
#include "engine/time/Time.h"
#include "game/GameTypes.h"
#include "game/core/SaveKeys.h"
#include "support/TempFolder.h"

// The session as every caller builds the game: its state stays in its own runtime, the store
// of a folder carries progress from one session to the next, and a script is checked against
// the scene before the first frame.
namespace lf {
namespace {

class GameSessionTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterGameTypes();
    const char* dir = std::getenv("LANEFIRE_SOURCE_DIR");
    // With the variable unset the path becomes ./content, so the tests then depend on the working
    // directory.
    load_ = new ContentLoad(LoadContent(std::string(dir ? dir : ".") + "/content"));
  }
  static void TearDownTestSuite() {
    delete load_;
    load_ = nullptr;
  }
  // Stops a test whose content failed to load before Content() dereferences the result.
  void SetUp() override { ASSERT_TRUE(load_->Ok()); }

  SessionOptions InFolder() const {
    SessionOptions options;
    options.dataDir = folder.path();
    options.seed = 7;
    return options;
  }
  static const ContentSet& Content() { return *load_->content; }

  TempFolder folder;

 private:
  static inline ContentLoad* load_ = nullptr;
};

TEST_F(GameSessionTest, KeepsItsStateInItsOwnRuntime) {
  Runtime& outer = Runtime::Current();
  Store::SetInt("outside", 1);
  {
    GameSession session(InFolder());
    EXPECT_EQ(&Runtime::Current(), &session.runtime());
    EXPECT_FALSE(Store::HasKey("outside"));
    ASSERT_EQ(session.Load(Content()), "");
    for (int i = 0; i < 30; ++i) session.Frame(1.0f / 60.0f);
    EXPECT_EQ(Time::FrameCount(), 30u);
  }
  EXPECT_EQ(&Runtime::Current(), &outer);
  // The 30 frames were counted on the session's clock, so the outer one still stands at zero.
  EXPECT_EQ(Time::FrameCount(), 0u);
  EXPECT_TRUE(Store::HasKey("outside"));
}

TEST_F(GameSessionTest, FinishSavesTheProgressThatTheNextSessionReads) {
  {
    GameSession session(InFolder());
    ASSERT_EQ(session.Load(Content()), "");
    session.Frame(1.0f / 60.0f);
    Store::SetInt(SaveKeys::PlayedLevels, 4);
    EXPECT_TRUE(session.Finish());
  }
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "save.db"));
  GameSession next(InFolder());
  // No Load here: constructing the session is enough to read the saved 4, and the fallback 0 would
  // expose a missing save.
  EXPECT_EQ(Store::GetInt(SaveKeys::PlayedLevels, 0), 4);
}

TEST_F(GameSessionTest, StoreInMemoryLeavesNoFileBehind) {
  SessionOptions options = InFolder();
  options.storeInMemory = true;
  {
    GameSession session(options);
    ASSERT_EQ(session.Load(Content()), "");
    Store::SetInt(SaveKeys::PlayedLevels, 4);
    EXPECT_TRUE(session.Finish());
  }
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "save.db"));
}

TEST_F(GameSessionTest, LoadRefusesAScriptThatClicksAButtonTheContentLacks) {
  SessionOptions options = InFolder();
  InputScript script;
  std::string error;
  const std::filesystem::path file = folder.path() / "clicks.txt";
  std::ofstream(file) << "5 click Pause Button\n9 click No Such Button\n";
  ASSERT_TRUE(InputScript::Load(file.string(), script, error)) << error;
  options.script = script;
  options.scriptPath = "clicks.txt";
  GameSession session(options);
  EXPECT_EQ(session.Load(Content()), "clicks.txt: line 2: no button \"No Such Button\" in the scene or its templates");
}

}  // namespace
}  // namespace lf
