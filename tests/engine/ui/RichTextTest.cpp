/*
 * Feeds markup to ParseRichText and compares the resulting runs, each a piece of text with its
 * complete style, with a table. ParseColor is checked alone, and then the labels: RichTextLabel
 * turns markup into runs, while TextLabel keeps it as text.
 */
#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/RichTextLabel.h"

namespace lf {
namespace {

// The style outside all tags: white, size 30, not bold. Percent sizes are taken from it, so 50%
// gives 15.
const TextStyle kBase{Vec4(1.0f), 30.0f, false};
const Vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
const Vec4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};

// The defaults repeat kBase, so a case names just what its tags change.
TextStyle With(Vec4 color, float size = 30.0f, bool bold = false) { return TextStyle{color, size, bold}; }

struct ParseCase {
  const char* name;
  const char* markup;
  std::vector<TextRun> runs;
};

TEST(RichText, ParsesColourSizeAndBoldIntoRuns) {
  // A closing tag brings back the style from before its opening tag, so in "nested same kind" the
  // c is red again, not white. A tag that is not accepted stays in the text, and its closing tag
  // then has nothing to close and stays too; both join the text around them in a single run. Tags
  // with nothing between them produce no run.
  const ParseCase cases[] = {
      {"plain", "120", {{"120", kBase}}},
      {"empty", "", {}},
      {"colour", "HP <color=#ff0000>12</color>!", {{"HP ", kBase}, {"12", With(kRed)}, {"!", kBase}}},
      {"short hex", "<color=#0f0>ok</color>", {{"ok", With(kGreen)}}},
      {"hex with alpha", "<color=#ff000080>x</color>", {{"x", With({1.0f, 0.0f, 0.0f, 128.0f / 255.0f})}}},
      {"named colour", "<color=red>x</color>", {{"x", With(kRed)}}},
      {"size", "<size=40>Big</size> small", {{"Big", With(Vec4(1.0f), 40.0f)}, {" small", kBase}}},
      {"percent size", "<size=50%>half</size>", {{"half", With(Vec4(1.0f), 15.0f)}}},
      {"nested", "<size=40><color=#ff0000>a</color>b</size>c",
       {{"a", With(kRed, 40.0f)}, {"b", With(Vec4(1.0f), 40.0f)}, {"c", kBase}}},
      {"nested same kind", "<color=red>a<color=#00ff00>b</color>c</color>",
       {{"a", With(kRed)}, {"b", With(kGreen)}, {"c", With(kRed)}}},
      {"bold", "<b>Level</b> 3", {{"Level", With(Vec4(1.0f), 30.0f, true)}, {" 3", kBase}}},
      {"unclosed lasts to the end", "<color=red>a", {{"a", With(kRed)}}},
      {"unknown tag is text", "<i>x</i>", {{"<i>x</i>", kBase}}},
      {"bad colour is text", "<color=#12>x</color>", {{"<color=#12>x</color>", kBase}}},
      {"bad size is text", "<size=huge>x", {{"<size=huge>x", kBase}}},
      {"absurd size is text", "<size=100000>x", {{"<size=100000>x", kBase}}},
      {"stray closing tag is text", "a</color>b", {{"a</color>b", kBase}}},
      {"lone angle bracket", "1 < 2", {{"1 < 2", kBase}}},
      {"empty tagged text drops", "<color=red></color>x", {{"x", kBase}}},
      {"newlines stay in runs", "a\n<color=red>b</color>", {{"a\n", kBase}, {"b", With(kRed)}}},
  };
  for (const ParseCase& c : cases) EXPECT_EQ(ParseRichText(c.markup, kBase), c.runs) << c.name;
}

TEST(RichText, ParseColorAcceptsOnlyWellFormedColours) {
  Vec4 c;
  EXPECT_TRUE(ParseColor("#FFA500", c));
  EXPECT_EQ(c, Vec4(1.0f, 165.0f / 255.0f, 0.0f, 1.0f));
  // Colour names are matched without regard to case.
  EXPECT_TRUE(ParseColor("WHITE", c));
  // Wrong digit counts (0, 5 and 9), digits that are not hex, an unknown name, and hex without its
  // # are all refused.
  for (const char* bad : {"", "#", "#ggg", "#12345", "#123456789", "chartreuse", "ff0000"})
    EXPECT_FALSE(ParseColor(bad, c)) << bad;
}

TEST(RichTextLabel, ReparsesWhenItsTextChanges) {
  RichTextLabel label;
  label.fontSize = 30.0f;
  label.SetText("<color=red>5</color>");
  // An ASSERT, because indexing an empty vector on the next line would be undefined behaviour.
  ASSERT_EQ(label.Runs().size(), 1u);
  EXPECT_EQ(label.Runs()[0].style.color, kRed);
  label.SetText("7");
  ASSERT_EQ(label.Runs().size(), 1u);
  EXPECT_EQ(label.Runs()[0].text, "7");
  EXPECT_EQ(label.Runs()[0].style.color, Vec4(1.0f));
  // Assigned directly with no SetText after it, so Runs() must not hand back runs that were parsed
  // with the old colour.
  label.color = kGreen;
  EXPECT_EQ(label.Runs()[0].style.color, kGreen) << "a style change counts too";
}

TEST(TextLabel, AlignmentPlacesTextOnBothAxes) {
  TextLabel label;
  label.alignment = TextAlignment::LowerRight;
  // Factors run from 0 at the left or top to 1 at the right or bottom, with 0.5 for the middle.
  EXPECT_EQ(label.AlignmentFactors(), Vec2(1.0f, 1.0f));
  label.alignment = TextAlignment::UpperCenter;
  EXPECT_EQ(label.AlignmentFactors(), Vec2(0.5f, 0.0f));
  label.SetText("<b>x</b>");
  ASSERT_EQ(label.Runs().size(), 1u);
  EXPECT_EQ(label.Runs()[0].text, "<b>x</b>") << "a plain label shows tags as they are";
}

}  // namespace
}  // namespace lf
