#pragma once
// Content held as texts by file name, for the tests of content rules: a valid set is bent one
// replacement at a time and loaded, and the problems come back as one text.
#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <string>

#include "engine/content/ContentLoader.h"

namespace lf::test {

using ContentTexts = std::map<std::string, std::string>;

// `text` with the first `from` replaced by `to`; a `from` that is not there fails the test.
inline std::string Replace(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << "the fixture has no " << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Every problem of loading `texts`, one line each.
inline std::string ProblemsOf(const ContentTexts& texts) {
  ContentFiles files;
  files.texts = texts;
  std::string out;
  for (const Problem& p : LoadContent(files).problems) out += p.Text() + "\n";
  return out;
}

// One replacement in one file of a valid set, and a part of the problem it must cause.
struct BrokenContent {
  const char* name;
  const char* file;
  std::string from, to;
  const char* expected;
};

// Each case bent into `valid` alone must report its expected problem.
template <size_t N>
void ExpectProblems(const ContentTexts& valid, const BrokenContent (&cases)[N]) {
  for (const BrokenContent& c : cases) {
    ContentTexts texts = valid;
    texts[c.file] = Replace(texts[c.file], c.from, c.to);
    std::string problems = ProblemsOf(texts);
    EXPECT_NE(problems.find(c.expected), std::string::npos) << c.name << ":\n" << problems;
  }
}

}  // namespace lf::test
