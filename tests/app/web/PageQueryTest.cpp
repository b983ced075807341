/*
 * Runs PageQuery::Parse over a table of query strings and compares the fields of the result with
 * the row's expectations. A value that cannot be read leaves its option unset or off and adds a
 * problem, while the rest of the query still counts: "?seed=abc&autoplay=1" gives no seed,
 * autoplay on and one problem.
 */
#include "app/web/PageQuery.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace lf {
namespace {

// The last three fields have defaults, so a row may stop at problems. Initialisation goes by
// position: a row that sets headless must also spell out verbose and frames.
struct QueryCase {
  const char* name;
  const char* query;
  std::optional<uint64_t> seed;
  bool autoplay;
  bool trace;
  std::optional<float> dt;
  size_t problems;
  bool verbose = false;
  std::optional<uint64_t> frames = std::nullopt;
  bool headless = false;
};

// Escapes are decoded in names as well as values: "se%65d=1%32" reads as seed=12. Unknown names
// add no problem.
const QueryCase kCases[] = {
    {"Empty", "", std::nullopt, false, false, std::nullopt, 0},
    {"QuestionMarkOnly", "?", std::nullopt, false, false, std::nullopt, 0},
    {"EveryOption", "?seed=42&autoplay=1&trace=1&dt=0.02", 42, true, true, 0.02f, 0},
    {"WithoutTheQuestionMark", "seed=7", 7, false, false, std::nullopt, 0},
    {"FlagWithoutValue", "?autoplay", std::nullopt, true, false, std::nullopt, 0},
    {"FlagSwitchedOff", "?trace=0", std::nullopt, false, false, std::nullopt, 0},
    {"OthersParametersIgnored", "?utm_source=portal&seed=3&lang=de", 3, false, false, std::nullopt, 0},
    {"PercentEncoded", "?se%65d=1%32", 12, false, false, std::nullopt, 0},
    {"SeedNotANumber", "?seed=abc&autoplay=1", std::nullopt, true, false, std::nullopt, 1},
    {"NegativeSeed", "?seed=-1", std::nullopt, false, false, std::nullopt, 1},
    {"StepOutOfRange", "?dt=5", std::nullopt, false, false, std::nullopt, 1},
    {"StepNotFinite", "?dt=nan", std::nullopt, false, false, std::nullopt, 1},
    {"StepWithTrailingText", "?dt=0.1s", std::nullopt, false, false, std::nullopt, 1},
    {"FlagWithOddValue", "?trace=yes", std::nullopt, false, false, std::nullopt, 1},
    {"EmptyPairsSkipped", "?&&seed=9&", 9, false, false, std::nullopt, 0},
    {"Verbose", "?verbose=1", std::nullopt, false, false, std::nullopt, 0, true},
    {"HeadlessRunOfSomeFrames", "?headless=1&frames=3600&seed=7", 7, false, false, std::nullopt, 0, false, 3600, true},
    {"FramesNotANumber", "?frames=many&headless", std::nullopt, false, false, std::nullopt, 1, false, std::nullopt, true},
};

class PageQueryCases : public testing::TestWithParam<QueryCase> {};

TEST_P(PageQueryCases, ReadsWhatItCanAndNamesWhatItLeavesOut) {
  const QueryCase& c = GetParam();
  PageQuery page = PageQuery::Parse(c.query);
  EXPECT_EQ(page.seed, c.seed);
  EXPECT_EQ(page.autoplay, c.autoplay);
  EXPECT_EQ(page.trace, c.trace);
  // An exact comparison: the parsed step must be the same float as the literal, and unset differs
  // from zero.
  EXPECT_EQ(page.dt, c.dt);
  EXPECT_EQ(page.verbose, c.verbose);
  EXPECT_EQ(page.frames, c.frames);
  EXPECT_EQ(page.headless, c.headless);
  EXPECT_EQ(page.problems.size(), c.problems);
  // rfind with position 0 can match at the start alone, so this is a prefix test.
  for (const std::string& p : page.problems) EXPECT_EQ(p.rfind("PageQuery: ", 0), 0u) << p;
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(PageQuery, PageQueryCases, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<QueryCase>& info) { return info.param.name; });

}  // namespace
}  // namespace lf
