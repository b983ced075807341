/*
 * Checks that Log formats printf-style messages, drops those below the minimum level and passes
 * the rest whole to the installed sink, or to standard error without one. Sink and level are
 * shared by the whole process, so the fixture swaps in a sink that appends to lines and restores
 * both settings afterwards. Tests log first and then compare lines, which keeps the order of
 * arrival.
 */
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/LogCapture.h"

namespace lf {
namespace {

// Captures every line into `lines` and puts the previous sink and level back afterwards.
class LogTest : public testing::Test {
 protected:
  void SetUp() override {
    // The level is only saved here, not set: tests that expect Debug lines rely on the level in
    // force letting them through.
    previousLevel_ = Log::MinLevel();
    previousSink_ = Log::SetSink([this](Log::Level level, std::string_view message) {
      // The message is a view that need not outlive the call, so the text is copied.
      lines.emplace_back(level, std::string(message));
    });
  }
  void TearDown() override {
    // The installed sink captures this, so it must be gone before the fixture is destroyed.
    Log::SetSink(std::move(previousSink_));
    Log::SetMinLevel(previousLevel_);
  }

  std::vector<std::pair<Log::Level, std::string>> lines;

 private:
  Log::Level previousLevel_ = Log::Level::Debug;
  Log::Sink previousSink_;
};

using Line = std::pair<Log::Level, std::string>;

TEST_F(LogTest, FormatsPrintfStyle) {
  Log::Debug("%d", 3);
  // 2.25 is exact in binary and lies halfway between two results; printf rounds such ties to the
  // even digit, giving 2.2.
  Log::Info("level %s took %.1f s", "level_5", 2.25);
  Log::Warning("no arguments");
  EXPECT_EQ((std::vector<Line>{{Log::Level::Debug, "3"},
                               {Log::Level::Info, "level level_5 took 2.2 s"},
                               {Log::Level::Warning, "no arguments"}}),
            lines);
}

TEST_F(LogTest, EachCallReportsItsLevel) {
  Log::Debug("a");
  Log::Info("b");
  Log::Warning("c");
  Log::Error("d");
  ASSERT_EQ(4u, lines.size());
  EXPECT_EQ(Log::Level::Debug, lines[0].first);
  EXPECT_EQ(Log::Level::Info, lines[1].first);
  EXPECT_EQ(Log::Level::Warning, lines[2].first);
  EXPECT_EQ(Log::Level::Error, lines[3].first);
}

TEST_F(LogTest, MinLevelDropsLowerLevels) {
  Log::SetMinLevel(Log::Level::Warning);
  Log::Debug("dropped");
  Log::Info("dropped");
  Log::Warning("kept %d", 1);
  Log::Error("kept %d", 2);
  EXPECT_EQ((std::vector<Line>{{Log::Level::Warning, "kept 1"}, {Log::Level::Error, "kept 2"}}),
            lines);
}

TEST_F(LogTest, LongMessagesAreNotTruncated) {
  // Long enough to overrun a typical fixed formatting buffer.
  std::string text(5000, 'x');
  Log::Error("<%s>", text.c_str());
  ASSERT_EQ(1u, lines.size());
  EXPECT_EQ("<" + text + ">", lines[0].second);
}

TEST_F(LogTest, AHugeMessageIsCutToOneReadableLine) {
  std::string text(10'000'000, 'x');
  // The two-byte letter replaces two bytes, so the total stays 10000000. Its first byte is the
  // last one within the limit, which forces the cut back to before the letter.
  text.replace(Log::kMaxMessageBytes - 1, 2, "\xc3\xa9");  // an accented letter across the cut
  Log::Warning("%s", text.c_str());
  ASSERT_EQ(1u, lines.size());
  const std::string& line = lines[0].second;
  // The size note is added after the cut, so the line may pass the limit slightly; 64 bytes leave
  // room for it.
  EXPECT_LT(line.size(), Log::kMaxMessageBytes + 64);
  EXPECT_EQ(text.substr(0, Log::kMaxMessageBytes - 1), line.substr(0, Log::kMaxMessageBytes - 1));
  EXPECT_EQ(line.substr(Log::kMaxMessageBytes - 1), "... (10000000 bytes in all)") << "the letter is not split";
}

// The services' sender logs from its own thread while the game logs from the main one: the
// sink (here an unguarded vector) must see every line whole, one call at a time.
TEST_F(LogTest, LinesFromSeveralThreadsAllReachTheSinkWhole) {
  constexpr int kThreads = 4, kLinesEach = 2000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < kLinesEach; ++i) Log::Info("thread %d line %d", t, i);
    });
  // Joining ends all writes to lines before this thread reads them.
  for (std::thread& thread : threads) thread.join();
  ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kLinesEach));
  std::vector<int> next(kThreads, 0);
  for (const Line& line : lines) {
    int t = -1, i = -1;
    ASSERT_EQ(std::sscanf(line.second.c_str(), "thread %d line %d", &t, &i), 2) << line.second;
    // Stops the test before a garbled number could index outside next.
    ASSERT_TRUE(t >= 0 && t < kThreads) << line.second;
    EXPECT_EQ(i, next[t]++) << "each thread's lines arrive in its order";
  }
}

TEST_F(LogTest, SetSinkReturnsThePreviousSink) {
  std::vector<std::string> other;
  Log::Sink mine = Log::SetSink([&other](Log::Level, std::string_view m) { other.emplace_back(m); });
  Log::Info("to other");
  // Puts the fixture's sink back before other, which the temporary sink refers to, goes out of
  // scope.
  Log::SetSink(std::move(mine));
  Log::Info("to fixture");
  EXPECT_EQ(std::vector<std::string>{"to other"}, other);
  EXPECT_EQ((std::vector<Line>{{Log::Level::Info, "to fixture"}}), lines);
}

// The test helper the other suites capture with: nested captures each take their own lines,
// and each one's end hands the sink back to the one before.
TEST_F(LogTest, ScopedCaptureHandsThePreviousSinkBack) {
  {
    test::LogCapture outer;
    {
      test::LogCapture inner;
      Log::Warning("inner");
      EXPECT_EQ(inner.Lines(), (std::vector<test::LogCapture::Line>{{Log::Level::Warning, "inner"}}));
    }
    Log::Info("outer");
    EXPECT_EQ(outer.Messages(), std::vector<std::string>{"outer"});
    // The warning went to the inner capture alone, so filtering the outer one by that level finds
    // nothing.
    EXPECT_TRUE(outer.Messages(Log::Level::Warning).empty());
  }
  Log::Error("fixture");
  EXPECT_EQ((std::vector<Line>{{Log::Level::Error, "fixture"}}), lines);
}

TEST_F(LogTest, WithoutSinkWritesOneLinePerCallToStandardError) {
  // An empty sink selects standard error. TearDown still restores the original, which
  // previousSink_ holds.
  Log::SetSink({});
  testing::internal::CaptureStderr();
  Log::Debug("%d", 3);
  Log::Warning("low %s", "health");
  Log::Error("x");
  Log::Info("y");
  EXPECT_EQ("[debug] 3\n[warning] low health\n[error] x\n[info] y\n",
            testing::internal::GetCapturedStderr());
  EXPECT_TRUE(lines.empty());
}

}  // namespace
}  // namespace lf
