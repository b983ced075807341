#include "engine/runtime/BackgroundWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/LogCapture.h"

namespace lf {
namespace {

using Mode = BackgroundWriter::Mode;

// Writes down what the writer does with it, in the one list the jobs write to as well.
class RecordingTarget final : public BackgroundWriter::Target {
 public:
  RecordingTarget(std::string name, std::vector<std::string>& events) : name_(std::move(name)), events_(events) {}
  void BeginGroup() override { events_.push_back("begin " + name_); }
  void CommitGroup() override { events_.push_back("commit " + name_); }

 private:
  std::string name_;
  std::vector<std::string>& events_;
};

// Holds the writer inside a job until it is opened, so that the next jobs queue up behind it.
class Gate {
 public:
  BackgroundWriter::Job Hold() {
    return [this] {
      entered_ = true;
      while (!open_) std::this_thread::sleep_for(std::chrono::microseconds(50));
    };
  }
  void WaitUntilHeld() const {
    while (!entered_) std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  void Open() { open_ = true; }

 private:
  std::atomic<bool> entered_ = false;
  std::atomic<bool> open_ = false;
};

TEST(BackgroundWriter, RunsTheJobsInTheOrderPostedAndFlushWaitsForThem) {
  BackgroundWriter writer(Mode::Thread);
  std::vector<int> ran;
  for (int i = 0; i < 2000; ++i) writer.Post([&ran, i] { ran.push_back(i); });
  writer.Flush();
  ASSERT_EQ(ran.size(), 2000u);
  for (int i = 0; i < 2000; ++i) ASSERT_EQ(ran[i], i);
}

// While one job holds the writer, the game goes on posting: nothing it posts waits, and what
// queued meanwhile is one group: each target begins before its first job and commits once,
// after the group's last, in the order the targets were first named.
TEST(BackgroundWriter, JobsPostedWhileItIsBusyCommitAsOneGroupPerTarget) {
  BackgroundWriter writer(Mode::Thread);
  std::vector<std::string> events;
  RecordingTarget outbox("outbox", events), save("save", events);
  Gate gate;
  writer.Post(gate.Hold());
  gate.WaitUntilHeld();
  const uint64_t groupsBefore = writer.Groups();
  writer.Post([&] { events.push_back("line"); });
  writer.Post([&] { events.push_back("report 1"); }, &outbox);
  writer.Post([&] { events.push_back("save 1"); }, &save);
  writer.Post([&] { events.push_back("report 2"); }, &outbox);
  writer.Post([&] { events.push_back("save 2"); }, &save);
  EXPECT_EQ(writer.Groups(), groupsBefore) << "nothing ran while the writer was held";
  gate.Open();
  writer.Flush();
  EXPECT_EQ(events, (std::vector<std::string>{"line", "begin outbox", "report 1", "begin save", "save 1", "report 2",
                                              "save 2", "commit outbox", "commit save"}));
  EXPECT_EQ(writer.Groups(), groupsBefore + 2) << "the held job's group, then the one queued behind it";
}

// What a job holds is freed where it was made, never into the game thread's heap from the
// writer's thread.
TEST(BackgroundWriter, AJobRunsOnTheWritersThreadAndIsDestroyedOnThePostingOne) {
  struct Witness {
    std::thread::id* destroyedOn = nullptr;
    ~Witness() { *destroyedOn = std::this_thread::get_id(); }
  };
  std::thread::id ranOn, destroyedOn;
  {
    BackgroundWriter writer(Mode::Thread);
    auto witness = std::make_shared<Witness>();
    witness->destroyedOn = &destroyedOn;
    writer.Post([&ranOn, witness] { ranOn = std::this_thread::get_id(); });
    witness.reset();
    writer.Flush();
    EXPECT_NE(ranOn, std::this_thread::get_id());
    EXPECT_EQ(destroyedOn, std::this_thread::get_id());
  }
}

TEST(BackgroundWriter, InlineRunsEachJobAndCommitsItsTargetBeforePostReturns) {
  BackgroundWriter writer(Mode::Inline);
  std::vector<std::string> events;
  RecordingTarget save("save", events);
  writer.Post([&] { events.push_back("save 1"); }, &save);
  EXPECT_EQ(events, (std::vector<std::string>{"begin save", "save 1", "commit save"}));
  writer.Post([&] { events.push_back("line"); });
  EXPECT_EQ(events.back(), "line");
  writer.Flush();
  EXPECT_EQ(writer.Groups(), 2u);
}

TEST(BackgroundWriter, ItsEndRunsWhatIsStillQueued) {
  std::vector<int> ran;
  Gate gate;
  {
    BackgroundWriter writer(Mode::Thread);
    writer.Post(gate.Hold());
    gate.WaitUntilHeld();
    for (int i = 0; i < 10; ++i) writer.Post([&ran, i] { ran.push_back(i); });
    gate.Open();
  }
  EXPECT_EQ(ran.size(), 10u);
}

TEST(BackgroundWriter, AJobThatThrowsIsLoggedAndTheGroupGoesOn) {
  test::LogCapture log;
  BackgroundWriter writer(Mode::Thread);
  std::vector<std::string> events;
  RecordingTarget save("save", events);
  Gate gate;
  writer.Post(gate.Hold());
  gate.WaitUntilHeld();
  writer.Post([] { throw std::runtime_error("disk on fire"); }, &save);
  writer.Post([&] { events.push_back("save 2"); }, &save);
  gate.Open();
  writer.Flush();
  EXPECT_EQ(events, (std::vector<std::string>{"begin save", "save 2", "commit save"}));
  EXPECT_TRUE(log.Mentions("BackgroundWriter: a write failed: disk on fire", Log::Level::Warning));
}

}  // namespace
}  // namespace lf
