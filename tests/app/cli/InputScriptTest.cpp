/*
 * Feeds scripts to InputScript as text through Parse and as files through Load. Good ones must
 * give the expected actions; bad ones must return false with a message that names the line or the
 * file and the reason. Several cases sit just inside or just outside a limit, such as float's
 * range, the line length or the file size.
 */
#include "app/cli/InputScript.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/TempFolder.h"

namespace lf {
namespace {

namespace fs = std::filesystem;

TEST(InputScript, ReadsPointerActionsAndClicksWithComments) {
  InputScript script;
  std::string error;
  // The comment line and the blank line give no action, so four remain. A click's name runs to the
  // end of the line, inner spaces included, but the space after "Button" is dropped.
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
    std::string text;
    const char* expected;
  };
  // The largest float is about 3.4028e38, so 3.5e38 is just too large. The last case is ten
  // characters and 1100 spaces, 1110 bytes in all: padding counts towards the limit of 1024.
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
      // Past float's range a coordinate would turn infinite, and a drag across it NaN.
      {"1 down 1e39 2", "line 1: expected x and y"},
      {"1 move 2 -1e39", "line 1: expected x and y"},
      {"1 up 3.5e38 2", "line 1: expected x and y"},
      {"1 down 1 2\n2 move 1 2" + std::string(1100, ' '), "line 2: longer than 1024 bytes"},
  };
  for (const Case& c : cases) {
    InputScript script;
    std::string error;
    EXPECT_FALSE(InputScript::Parse(c.text, script, error)) << c.text.substr(0, 40);
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.text.substr(0, 40) << " gave: " << error;
  }
}

TEST(InputScript, TakesCoordinatesUpToFloatsRange) {
  InputScript script;
  std::string error;
  // 3.4e38 still fits a float. A number too small for one, such as 1e-50, is taken as 0, whereas
  // one too large is an error.
  ASSERT_TRUE(InputScript::Parse("1 down 3.4e38 -3.4e38\n2 up 1e-50 0", script, error)) << error;
  EXPECT_EQ(script.actions[0].position, Vec2(3.4e38f, -3.4e38f));
  EXPECT_EQ(script.actions[1].position, Vec2(0.0f, 0.0f));
}

// Whatever a file holds, the message is one short line of printable text.
TEST(InputScript, ShowsAtMostAShortPrintableExcerptOfJunk) {
  struct Case {
    const char* name;
    std::string text;
    const char* expected;
  };
  // The NUL case passes its length of 9, since a string made from the bare literal would end at
  // the zero byte. In the third case each of the three bytes past ASCII shows as one question
  // mark; the backslashes keep older compilers from reading a trigraph.
  const Case cases[] = {
      {"a control byte", "1 down 1 2\n\x01\x02\x03\x7f junk", "line 2: holds the control byte 0x01, not text"},
      {"a NUL byte", std::string("3 up 1\0 2", 9), "line 1: holds the control byte 0x00"},
      {"bytes past ASCII", "\xff\xfe\x80 down 1 2", "found '\?\?\?'"},
      {"a long word", "1 " + std::string(1000, 'w') + " 1 2", "found 'wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww'... (1000 bytes)"},
  };
  for (const Case& c : cases) {
    InputScript script;
    std::string error;
    EXPECT_FALSE(InputScript::Parse(c.text, script, error)) << c.name;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << " gave: " << error;
    EXPECT_LT(error.size(), 120u) << c.name;
    // Through unsigned char, bytes from 0x80 up compare as 128 to 255 instead of negative numbers.
    // The upper bound also shuts out 0x7f, the delete character.
    for (unsigned char ch : error) EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << c.name << " gave byte " << int{ch};
  }
}

TEST(InputScript, LoadsOnlyARegularFileOfBoundedSize) {
  TempFolder folder;
  const fs::path fifo = folder.path() / "fifo";
  ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
  const fs::path large = folder.path() / "large.txt";
  // One byte over the limit, and nothing but blank lines, so only the size can be the reason for
  // refusing it.
  std::ofstream(large) << std::string(InputScript::kMaxFileBytes + 1, '\n');
  const fs::path linkToZero = folder.path() / "zero.txt";
  // The link's own name looks like an ordinary text file; the check has to judge what it leads to.
  fs::create_symlink("/dev/zero", linkToZero);
  struct Case {
    fs::path path;
    const char* expected;
  };
  const Case cases[] = {
      {folder.path(), "it is a folder"},
      {folder.path() / "missing.txt", "there is no such file"},
      // Refused at once: neither waits for a writer nor reads without end.
      {fifo, "it is a pipe, not a regular file"},
      {"/dev/zero", "it is a device, not a regular file"},
      {linkToZero, "it is a device, not a regular file"},
      {large, "it holds more than 8 MiB"},
  };
  for (const Case& c : cases) {
    InputScript script;
    std::string error;
    EXPECT_FALSE(InputScript::Load(c.path.string(), script, error)) << c.path;
    EXPECT_NE(error.find("cannot read input script " + c.path.string() + ": " + c.expected), std::string::npos)
        << c.path << " gave: " << error;
  }
}

TEST(InputScript, LoadsAScriptAndAnEmptyFileAsAScriptWithoutActions) {
  TempFolder folder;
  std::ofstream(folder.path() / "good.txt") << "3 click Play\n";
  // Creating and dropping the stream is enough to make an empty file.
  std::ofstream(folder.path() / "empty.txt");
  InputScript script;
  std::string error;
  ASSERT_TRUE(InputScript::Load((folder.path() / "good.txt").string(), script, error)) << error;
  ASSERT_EQ(script.actions.size(), 1u);
  // Lines are counted from 1, as in the error messages.
  EXPECT_EQ(script.actions[0].line, 1);
  InputScript empty;
  ASSERT_TRUE(InputScript::Load((folder.path() / "empty.txt").string(), empty, error)) << error;
  EXPECT_TRUE(empty.actions.empty());
}

}  // namespace
}  // namespace lf
