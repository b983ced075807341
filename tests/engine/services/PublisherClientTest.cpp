/*
 * Opens and closes the one shared PublisherClient on a fresh temporary folder and compares the
 * JSON lines it leaves there with the expected text. Reports reach the file through the shared
 * BackgroundWriter, so a test flushes that writer before it reads the file or counts warnings.
 */
#include "engine/services/PublisherClient.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/BackgroundWriter.h"
#include "support/FileLines.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace lf {
namespace {

class PublisherClientTest : public ::testing::Test {
 protected:
  // The client is shared by the whole process: one left open here would still be there when the
  // next test expects no instance.
  void TearDown() override { PublisherClient::Close(); }
  std::vector<std::string> Lines() const {
    // A line still queued in the writer would be missing from the file, so the flush comes before
    // the read.
    BackgroundWriter::Shared().Flush();
    return test::ReadLines(folder.path() / PublisherClient::kFileName);
  }
  TempFolder folder;
};

TEST_F(PublisherClientTest, TheEntryObjectExistsOnlyWhileOpen) {
  EXPECT_EQ(PublisherClient::Instance(), nullptr);
  PublisherClient::Open(folder.path());
  EXPECT_NE(PublisherClient::Instance(), nullptr);
  PublisherClient::Close();
  EXPECT_EQ(PublisherClient::Instance(), nullptr);
}

TEST_F(PublisherClientTest, ReportsAreLinesWithEveryArgument) {
  PublisherClient::Open(folder.path());
  PublisherClient& publisher = *PublisherClient::Instance();
  publisher.ReportLevelStart("level_5", true, "", "");
  publisher.ReportLevelFinished("level_5", LevelResult::Win, "", "", "");
  publisher.ReportLevelFinished("level_6", LevelResult::Lose, "fell", "tank", "runner");
  EXPECT_EQ(Lines(), (std::vector<std::string>{
      R"({"call": "level_start", "level": "level_5", "measureFps": true, "skin": "", "gameType": ""})",
      R"({"call": "level_finished", "level": "level_5", "result": "win", "reason": "", "enemy": "", "gameType": ""})",
      R"({"call": "level_finished", "level": "level_6", "result": "lose", "reason": "fell", "enemy": "tank", "gameType": "runner"})",
  }));
}

TEST_F(PublisherClientTest, AnUnwritableDataDirectoryIsLoggedAndNeverThrows) {
  test::LogCapture log;
  // The folder is not created, so no file can be made in it. Open must still give an instance, as
  // the next two lines use it unchecked.
  PublisherClient::Open(folder.path() / "missing");
  EXPECT_NO_THROW(PublisherClient::Instance()->ReportLevelStart("level_1", true, "", ""));
  EXPECT_NO_THROW(PublisherClient::Instance()->ReportLevelFinished("level_1", LevelResult::Lose, "", "", ""));
  BackgroundWriter::Shared().Flush();
  EXPECT_EQ(log.Count(Log::Level::Warning), 1u) << "one line for the run of failures";
}

}  // namespace
}  // namespace lf
