/*
 * Checks how a line is formatted as JSON, that appending keeps what the file already holds, and
 * how failed writes are reported. The append tests work on real files in a temporary folder and
 * read them back.
 */
#include "engine/services/JsonLinesFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/FileLines.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace lf {
namespace {

TEST(JsonLinesFile, FormatsKeysInOrderWithSpacedSeparators) {
  struct Case {
    const char* name;
    JsonLinesFile::Line line;
    const char* expected;
  };
  const Case cases[] = {
      {"one key", {{"call", "initialize"}}, R"({"call": "initialize"})"},
      {"array of two", {{"call", "progression"}, {"progression", {"Level_5", "PlayTime_3"}}},
       R"({"call": "progression", "progression": ["Level_5", "PlayTime_3"]})"},
      {"bool and empty string", {{"measureFps", true}, {"skin", ""}}, R"({"measureFps": true, "skin": ""})"},
      {"quotes escaped", {{"level", "a\"b"}}, R"({"level": "a\"b"})"},
  };
  for (const Case& c : cases) EXPECT_EQ(JsonLinesFile::Format(c.line), c.expected) << c.name;
}

TEST(JsonLinesFile, AppendsOneLinePerCallAndKeepsEarlierLines) {
  TempFolder folder;
  const auto path = folder.path() / "log.jsonl";
  {
    // The stream is a temporary, so the text is flushed and the file closed before JsonLinesFile
    // appends to it.
    std::ofstream(path) << "{\"call\": \"earlier\"}\n";
  }
  JsonLinesFile file(path);
  EXPECT_TRUE(file.Append({{"call", "a"}}));
  EXPECT_TRUE(file.Append({{"call", "b"}}));
  EXPECT_EQ(test::ReadLines(path),
            (std::vector<std::string>{R"({"call": "earlier"})", R"({"call": "a"})", R"({"call": "b"})"}));
}

TEST(JsonLinesFile, BytesThatAreNotUtf8AreReplacedNotThrown) {
  TempFolder folder;
  JsonLinesFile file(folder.path() / "log.jsonl");
  EXPECT_TRUE(file.Append({{"level", std::string("bad\xff")}}));
  auto lines = test::ReadLines(folder.path() / "log.jsonl");
  ASSERT_EQ(lines.size(), 1u);
  // The line must still parse as JSON; only the three bytes before the invalid one are compared.
  EXPECT_EQ(JsonLinesFile::Line::parse(lines[0])["level"].get<std::string>().substr(0, 3), "bad");
}

// A full disk fails every line: one warning says so, not one per line; once lines are written
// again, the next failure is a new one and is said again.
TEST(JsonLinesFile, AFileThatCannotBeWrittenIsLoggedOncePerOutageAndReturnsFalse) {
  TempFolder folder;
  test::LogCapture log;
  const auto missing = folder.path() / "missing-folder";
  JsonLinesFile file(missing / "log.jsonl");
  for (int i = 0; i < 5; ++i) {
    // Starts as true so that the false checked below can only come from Append.
    bool written = true;
    EXPECT_NO_THROW(written = file.Append({{"call", "a"}}));
    EXPECT_FALSE(written);
  }
  EXPECT_EQ(log.Count(Log::Level::Warning), 1u);
  EXPECT_TRUE(log.Mentions("log.jsonl"));
  // The same object must recover once the folder exists, so a failed attempt may not stop later
  // ones.
  std::filesystem::create_directory(missing);
  EXPECT_TRUE(file.Append({{"call", "b"}}));
  std::filesystem::remove_all(missing);
  // Removing the folder must make the next append fail. A handle kept open since the last line
  // could still accept writes on POSIX systems. The success in between ended the first outage, so
  // this failure brings the second warning.
  EXPECT_FALSE(file.Append({{"call", "c"}}));
  EXPECT_EQ(log.Count(Log::Level::Warning), 2u);
}

}  // namespace
}  // namespace lf
