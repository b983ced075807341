/*
 * Checks which JSON lines the analytics client appends to its file, and that calls while it is
 * closed or its folder is missing do no harm. The client is static and its lines go through the
 * shared BackgroundWriter, so the fixture closes the client after a test and flushes the writer
 * before reading.
 */
#include "engine/services/AnalyticsClient.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/BackgroundWriter.h"
#include "support/FileLines.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace lf {
namespace {

class AnalyticsClientTest : public ::testing::Test {
 protected:
  void TearDown() override { AnalyticsClient::Close(); }
  std::vector<std::string> Lines() const {
    // Without the flush the file could be read while lines are still queued.
    BackgroundWriter::Shared().Flush();
    return test::ReadLines(folder.path() / AnalyticsClient::kFileName);
  }
  TempFolder folder;
};

TEST_F(AnalyticsClientTest, EachCallIsOneLineInTheDataDirectory) {
  AnalyticsClient::Open(folder.path());
  AnalyticsClient::Initialize();
  AnalyticsClient::ProgressionEvent(ProgressionStatus::Start, "Level_5");
  AnalyticsClient::ProgressionEvent(ProgressionStatus::Complete, "Level_5", "PlayTime_2");
  AnalyticsClient::ProgressionEvent(ProgressionStatus::Fail, "Level_6", "PlayTime_0");
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         R"({"call": "initialize"})",
                         R"({"call": "progression", "status": "start", "progression": ["Level_5"]})",
                         R"({"call": "progression", "status": "complete", "progression": ["Level_5", "PlayTime_2"]})",
                         R"({"call": "progression", "status": "fail", "progression": ["Level_6", "PlayTime_0"]})",
                     }));
}

TEST_F(AnalyticsClientTest, BeforeOpenAndAfterCloseCallsWriteNothing) {
  // Dropped rather than held back: opening afterwards must not bring this call into the file.
  AnalyticsClient::Initialize();
  AnalyticsClient::Open(folder.path());
  AnalyticsClient::Close();
  AnalyticsClient::ProgressionEvent(ProgressionStatus::Start, "Level_1");
  EXPECT_FALSE(AnalyticsClient::IsOpen());
  EXPECT_TRUE(Lines().empty());
}

TEST_F(AnalyticsClientTest, AnUnwritableDataDirectoryIsLoggedAndNeverThrows) {
  test::LogCapture log;
  // This folder is never created, so the writes fail.
  AnalyticsClient::Open(folder.path() / "missing");
  EXPECT_NO_THROW(AnalyticsClient::Initialize());
  EXPECT_NO_THROW(AnalyticsClient::ProgressionEvent(ProgressionStatus::Fail, "Level_1", "PlayTime_3"));
  // Failures surface on the writer, so both lines must have been tried before warnings are
  // counted.
  BackgroundWriter::Shared().Flush();
  EXPECT_EQ(log.Count(Log::Level::Warning), 1u) << "one line for the run of failures";
}

}  // namespace
}  // namespace lf
