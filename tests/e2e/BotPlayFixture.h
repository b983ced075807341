#pragma once
// The shipped scene played by the bot of `--autoplay`, as the game's session runs it: the bot
// acts before each frame, the run's report and trace hear every broadcast, and the bot's lines
// go to a file. The store is in memory; the services write into the fixture's data folder.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ShippedScene.h"
#include "app/bot/Autoplayer.h"
#include "app/report/RunReport.h"
#include "engine/runtime/BackgroundWriter.h"
#include "game/core/EventTrace.h"
#include "support/FileLines.h"

namespace lf::test {

class BotPlayFixture : public ShippedScene {
 protected:
  void TearDown() override {
    ShippedScene::TearDown();
    session.reset();  // the bot goes with it, before its lines' file closes
    if (lines_) std::fclose(lines_);
    report_.reset();
    trace_.reset();
  }

  // Loads the scene with the bot, the report and the trace listening from the first frame.
  void StartPlaying(Autoplayer::Start start = {}) {
    std::string error;
    trace_ = EventTrace::Start(TracePath().string(), error);
    ASSERT_TRUE(trace_) << error;
    report_ = RunReport::Create(ReportPath().string(), error);
    ASSERT_TRUE(report_) << error;
    report_->Install();
    session->SetReport(report_.get());
    Load();
    NewBot(start);
  }

  // A bot that starts to play the scene as it is now (a player coming back to it).
  void NewBot(Autoplayer::Start start) {
    if (!lines_) lines_ = std::fopen(LinesPath().c_str(), "w");
    bot_ = &session->StartBot(lines_, start);
  }

  // Plays frame after frame until `done` holds after one, or `frames` have gone.
  template <class Done>
  void PlayUntil(int frames, Done done) {
    for (int i = 0; i < frames && !HasFatalFailure(); ++i) {
      Step();
      if (done()) return;
    }
  }

  Autoplayer& Bot() { return *bot_; }

  std::vector<std::string> BotLines() {
    std::fflush(lines_);
    return ReadLines(LinesPath());
  }
  std::vector<std::string> TraceLines() const { return ReadLines(TracePath()); }
  std::vector<std::string> AnalyticsLines() const { return WrittenLines("analytics.jsonl"); }
  std::vector<std::string> PublisherLines() const { return WrittenLines("publisher.jsonl"); }
  // A services' log of the data folder, once the writer has written what it was handed.
  std::vector<std::string> WrittenLines(const char* file) const {
    BackgroundWriter::Shared().Flush();
    return ReadLines(dataFolder.path() / file);
  }

  // The report's rows as fields, header left out.
  std::vector<std::vector<std::string>> ReportRows() const {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> lines = ReadLines(ReportPath());
    for (size_t i = 1; i < lines.size(); ++i) {
      std::vector<std::string> fields;
      size_t start = 0;
      for (size_t comma; (comma = lines[i].find(',', start)) != std::string::npos; start = comma + 1)
        fields.push_back(lines[i].substr(start, comma - start));
      fields.push_back(lines[i].substr(start));
      rows.push_back(std::move(fields));
    }
    return rows;
  }
  // Columns of the report (see RunReport.h).
  static constexpr size_t kEvent = 2, kLevel = 3, kSection = 4, kAmbience = 5, kMoney = 6, kValue = 13, kWhere = 14;

  bool Shows(std::string_view path) { return Find(path).ActiveInHierarchy(); }

  static int CountRows(const std::vector<std::vector<std::string>>& rows, const std::string& event) {
    int count = 0;
    for (const auto& row : rows) count += row[kEvent] == event;
    return count;
  }

  static int CountContaining(const std::vector<std::string>& lines, const std::string& text) {
    int count = 0;
    for (const std::string& line : lines) count += line.find(text) != std::string::npos;
    return count;
  }

 private:
  std::filesystem::path TracePath() const { return dataFolder.path() / "trace.jsonl"; }
  std::filesystem::path ReportPath() const { return dataFolder.path() / "report.csv"; }
  std::string LinesPath() const { return (dataFolder.path() / "bot.txt").string(); }

  std::unique_ptr<EventTrace> trace_;
  std::unique_ptr<RunReport> report_;
  std::FILE* lines_ = nullptr;
  Autoplayer* bot_ = nullptr;  // the session's
};

}  // namespace lf::test
