/*
 * Tests the command line parser with a valid line, a table of bad ones and the usage text.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace lf {
namespace {

TEST(CommandLine, ReadsEveryKindOfOption) {
  // Only --dt uses the joined "=" form; the other values follow as separate arguments, so both
  // forms are covered.
  ParseResult r = ParseCommandLine({"--headless", "--frames", "120", "--dt=0.02", "--seed", "7", "--data-dir", "/tmp/x",
                                    "--trace", "t.jsonl"});
  // Stops the test on a parse error, as the options below would then mean little.
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(r.options.frames, 120u);
  EXPECT_FLOAT_EQ(r.options.dt, 0.02f);
  EXPECT_EQ(r.options.seed, 7u);
  EXPECT_EQ(r.options.dataDir, "/tmp/x");
  EXPECT_EQ(r.options.tracePath, "t.jsonl");
}

TEST(CommandLine, RejectsBadInputWithOneLine) {
  struct Case {
    std::vector<std::string> args;
    // A fragment searched for in the error, so the rest of the wording is free to change.
    const char* expected;
  };
  // "12x" begins with a valid number, the long seed exceeds 64 bits, and the last row mixes both
  // forms to show they count as one option.
  const Case cases[] = {
      {{"--fly"}, "unknown option '--fly'"},
      {{"--frames"}, "needs a value"},
      {{"--frames", "-3"}, "bad value '-3' for --frames"},
      {{"--frames", "12x"}, "bad value"},
      {{"--dt", "0"}, "bad value '0' for --dt"},
      {{"--dt", "nan"}, "bad value"},
      {{"--seed", "99999999999999999999999"}, "bad value"},
      {{"--headless=yes"}, "takes no value"},
      {{"--headless", "--edit"}, "cannot be combined"},
      {{"--frames", "2", "--frames=1"}, "option --frames given twice"},
  };
  for (const Case& c : cases) {
    ParseResult r = ParseCommandLine(c.args);
    EXPECT_NE(r.error.find(c.expected), std::string::npos) << c.args[0] << " gave: " << r.error;
    EXPECT_EQ(r.error.find('\n'), std::string::npos);
  }
}

TEST(CommandLine, UsageListsTheOptions) {
  std::string usage = UsageText();
  for (const char* name : {"--headless", "--frames", "--dt", "--seed", "--data-dir", "--trace", "--help"})
    EXPECT_NE(usage.find(name), std::string::npos) << name;
}

}  // namespace
}  // namespace lf
