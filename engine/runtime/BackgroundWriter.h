#pragma once
// BackgroundWriter: the thread that takes the game's file writes (saves, reports, log lines) off
// the game thread, so that no frame waits on the disk. Post() hands a job over and returns: it
// takes no lock and touches no file. The writer runs the jobs in the order they were posted, in
// groups: the jobs waiting when it wakes make one group, and each Target that a group's jobs name
// begins before the first of them and commits once after the last, so a burst of reports costs
// one sync, not one each. Flush() waits until every job posted before it has run and its group
// is committed: for the moments the player is not playing (quitting, a hidden window, a pause).
//
//   - constructed: nothing runs; the thread starts with the first Post().
//   - Post(), Flush(): from one thread, the game's (the queue has one producer).
//   - a job and a target's calls run on the writer's thread, never two at once; a job must not
//     throw (one that does is logged and its group goes on) and must not Flush().
//   - a job is destroyed on the posting thread, at a later Post() or Flush(), so what it holds
//     is freed where it was made: the writer never frees into the game thread's heap, whose
//     lock the game thread would then wait for. A job copies what it keeps past its run.
//   - destroyed: runs what is still queued, then the thread ends. Whatever a queued job or a
//     target refers to must outlive the writer, or be flushed out before it goes.
//
// Mode::Inline (a platform without threads, the browser): Post() runs the job and commits its
// target before it returns, so a job's effect is there at once, as a direct call's would be.
// The current runtime's writer, Shared(), is the one the store and the services use.
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

namespace lf {

class BackgroundWriter {
 public:
  // What a group's jobs write to, such as a database file that takes them in one transaction.
  class Target {
   public:
    virtual void BeginGroup() {}
    virtual void CommitGroup() = 0;

   protected:
    ~Target() = default;
  };

  using Job = std::function<void()>;
  enum class Mode { Thread, Inline };

  // Inline where the build has no threads, else Thread.
  static Mode DefaultMode();
  // The current runtime's writer, in DefaultMode().
  static BackgroundWriter& Shared();

  explicit BackgroundWriter(Mode mode = DefaultMode());
  ~BackgroundWriter();
  BackgroundWriter(const BackgroundWriter&) = delete;
  BackgroundWriter& operator=(const BackgroundWriter&) = delete;

  // `target` may be null: a job that commits by itself.
  void Post(Job job, Target* target = nullptr);
  void Flush();

  Mode mode() const { return mode_; }
  // Groups committed so far (a group of one job counts as one).
  uint64_t Groups() const { return groups_.load(std::memory_order_acquire); }

 private:
  struct Node;

  void StartThread();
  void Run();
  // Takes every job posted so far, oldest first; null when there is none.
  Node* TakeAll();
  void RunGroup(Node* first);
  static void RunJob(const Job& job);
  // On the posting thread: destroys the jobs that have run.
  void DestroyFinished();

  Mode mode_;  // Inline too when no thread could be started
  std::atomic<Node*> newest_{nullptr};  // the jobs not yet taken, newest first
  std::atomic<Node*> finished_{nullptr};  // the jobs that have run, for the posting thread
  std::atomic<uint32_t> wake_{0};       // bumped by each post and by the end, for the writer's wait
  std::atomic<uint64_t> done_{0};       // the ticket of the last job whose group is committed
  std::atomic<uint64_t> groups_{0};
  std::atomic<bool> ending_{false};
  uint64_t posted_ = 0;  // the last ticket handed out; the posting thread's own
  std::thread thread_;
};

}  // namespace lf
