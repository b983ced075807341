/*
 * Checks both results of ParseCommandLine: options filled in with an empty error, or an error that
 * fits on one line and says which argument was wrong. The usage text is checked for the option
 * names.
 */
#include "app/cli/CommandLine.h"

#include <gtest/gtest.h>

namespace lf {
namespace {

TEST(CommandLine, ReadsEveryKindOfOption) {
  // Values come in both forms, as the next argument and joined with "=" as in --dt=0.02.
  ParseResult r = ParseCommandLine({"--headless", "--frames", "120", "--dt=0.02", "--seed", "7", "--data-dir", "/tmp/x",
                                    "--trace", "t.jsonl", "--autoplay", "--report", "r.csv", "--verbose"});
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(r.options.frames, 120u);
  EXPECT_EQ(r.options.dt, 0.02f);
  EXPECT_EQ(r.options.seed, 7u);
  EXPECT_EQ(r.options.dataDir, "/tmp/x");
  EXPECT_EQ(r.options.tracePath, "t.jsonl");
  EXPECT_TRUE(r.options.autoplay);
  EXPECT_EQ(r.options.reportPath, "r.csv");
  EXPECT_TRUE(r.options.verbose);
  EXPECT_FALSE(ParseCommandLine({}).options.verbose);
}

TEST(CommandLine, RejectsBadInputWithOneLine) {
  struct Case {
    std::vector<std::string> args;
    const char* expected;
  };
  // "-3" must not wrap round to a huge unsigned count, and "12x" must not pass as 12. 1e-50 is
  // above zero but too small for a float, where it would become a step of 0. The last case mixes
  // both spellings of --frames, which still count as the same option.
  const Case cases[] = {
      {{"--fly"}, "unknown option '--fly'"},
      {{"--frames"}, "needs a value"},
      {{"--frames", "-3"}, "bad value '-3' for --frames"},
      {{"--frames", "12x"}, "bad value"},
      {{"--dt", "0"}, "bad value '0' for --dt"},
      {{"--dt", "nan"}, "bad value"},
      {{"--dt", "1e-50"}, "bad value '1e-50' for --dt S (a step from 0.0001 to 1 second)"},
      {{"--dt", "0.00009"}, "bad value"},
      {{"--dt", "1.5"}, "bad value"},
      {{"--dt", "inf"}, "bad value"},
      {{"--seed", "99999999999999999999999"}, "bad value"},
      {{"--headless=yes"}, "takes no value"},
      {{"--headless", "--edit"}, "cannot be combined"},
      {{"--autoplay", "--edit"}, "--autoplay and --edit cannot be combined"},
      {{"--autoplay", "--input", "s.txt"}, "--autoplay and --input cannot be combined"},
      {{"--report"}, "option --report needs a value FILE"},
      {{"--frames", "2", "--frames=1"}, "option --frames given twice"},
  };
  for (const Case& c : cases) {
    ParseResult r = ParseCommandLine(c.args);
    // The message prints the first argument, so every case needs at least one.
    EXPECT_NE(r.error.find(c.expected), std::string::npos) << c.args[0] << " gave: " << r.error;
    EXPECT_EQ(r.error.find('\n'), std::string::npos);
  }
}

TEST(CommandLine, TakesStepsAtTheEndsOfTheirRange) {
  // Both ends belong to the range: 0.0001 is taken, while 0.00009 is refused above.
  EXPECT_EQ(ParseCommandLine({"--dt", "0.0001"}).options.dt, 0.0001f);
  EXPECT_EQ(ParseCommandLine({"--dt", "1"}).options.dt, 1.0f);
}

TEST(CommandLine, UsageListsTheOptions) {
  std::string usage = UsageText();
  for (const char* name : {"--headless", "--frames", "--dt", "--seed", "--data-dir", "--trace", "--autoplay", "--report", "--verbose", "--help"})
    EXPECT_NE(usage.find(name), std::string::npos) << name;
}

}  // namespace
}  // namespace lf
