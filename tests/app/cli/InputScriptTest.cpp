#include "app/cli/InputScript.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/TempFolder.h"

namespace lf {
namespace {

TEST(InputScript, ReadsPointerActionsAndClicksWithComments) {
  InputScript script;
  std::string error;
  ASSERT_TRUE(InputScript::Parse("# a drag\n10 down 270 800\n11 move 300.5 800\n\n14 up 300 800  # release\n"
                                 "30 click Restart Button \n",
                                 script, error))
      << error;
  ASSERT_EQ(script.actions.size(), 4u);
  EXPECT_EQ(script.actions[0].kind, ScriptAction::Kind::Down);
  EXPECT_EQ(script.actions[1].position, Vec2(300.5f, 800.0f));
  EXPECT_EQ(script.actions[3].kind, ScriptAction::Kind::Click);
  EXPECT_EQ(script.actions[3].frame, 30u);
  EXPECT_EQ(script.actions[3].target, "Restart Button");
}

TEST(InputScript, NamesTheLineOfABadAction) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"x down 1 2", "line 1: expected a frame number"},
      {"1 down 1 2\n-2 up 1 2", "line 2: expected a frame number"},
      {"5 up 1 2\n3 up 1 2", "line 2: frames must not go back"},
      {"1 jump 1 2", "found 'jump'"},
      {"1 down 1", "expected x and y"},
      {"1 down 1 nan", "expected x and y"},
      {"1 down 1 2 3", "unexpected '3'"},
      {"1 click", "expected a button name"},
      {"18446744073709551616 up 1 2", "line 1: expected a frame number from 0 to 18446744073709551615, found '18446744073709551616'"},
      {"99999999999999999999999 click Restart", "line 1: expected a frame number"},
      {"+3 up 1 2", "line 1: expected a frame number"},
  };
  for (const Case& c : cases) {
    InputScript script;
    std::string error;
    EXPECT_FALSE(InputScript::Parse(c.text, script, error)) << c.text;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << " gave: " << error;
  }
}

TEST(InputScript, LoadsOnlyAReadableFile) {
  TempFolder folder;
  struct Case {
    std::string path;
    const char* expected;
  };
  const Case cases[] = {
      {folder.path().string(), "cannot read input script"},
      {(folder.path() / "missing.txt").string(), "cannot read input script"},
  };
  for (const Case& c : cases) {
    InputScript script;
    std::string error;
    EXPECT_FALSE(InputScript::Load(c.path, script, error)) << c.path;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.path << " gave: " << error;
    EXPECT_NE(error.find(c.path), std::string::npos) << error;
  }
  std::ofstream(folder.path() / "good.txt") << "3 click Play\n";
  InputScript script;
  std::string error;
  ASSERT_TRUE(InputScript::Load((folder.path() / "good.txt").string(), script, error)) << error;
  ASSERT_EQ(script.actions.size(), 1u);
  EXPECT_EQ(script.actions[0].line, 1);
}

}  // namespace
}  // namespace lf
