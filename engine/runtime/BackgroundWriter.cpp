/*
 * Two lock-free stacks carry the nodes around: newest_ takes posted jobs to the writer, and
 * finished_ brings them back to be deleted by the posting side. The writer takes the first stack
 * whole, turns it into posting order, runs it as one group and returns the same chain. It sleeps
 * on the counter wake_, while Flush sleeps on done_, the ticket of the last finished group. In
 * inline mode Post does the work itself and leaves both stacks alone.
 */
#include "engine/runtime/BackgroundWriter.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"

namespace lf {

struct BackgroundWriter::Node {
  Node* next = nullptr;
  uint64_t ticket = 0;
  Target* target = nullptr;
  Job job;
};

BackgroundWriter::Mode BackgroundWriter::DefaultMode() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  return Mode::Inline;
#else
  return Mode::Thread;
#endif
}

BackgroundWriter& BackgroundWriter::Shared() { return Runtime::Service<BackgroundWriter>(); }

BackgroundWriter::BackgroundWriter(Mode mode) : mode_(mode) {}

BackgroundWriter::~BackgroundWriter() {
  if (!thread_.joinable()) return;
  ending_.store(true, std::memory_order_release);
  wake_.fetch_add(1, std::memory_order_release);
  wake_.notify_one();
  thread_.join();
  DestroyFinished();
}

void BackgroundWriter::Post(Job job, Target* target) {
  assert(job && "BackgroundWriter::Post without a job");
  // Comes before the Inline test because a failed start switches mode_, and this same job must
  // then run inline.
  if (mode_ == Mode::Thread && !thread_.joinable()) StartThread();
  if (mode_ == Mode::Inline) {
    if (target) target->BeginGroup();
    RunJob(job);
    if (target) target->CommitGroup();
    groups_.fetch_add(1, std::memory_order_release);
    return;
  }
  DestroyFinished();
  Node* node = new Node{nullptr, ++posted_, target, std::move(job)};
  node->next = newest_.load(std::memory_order_relaxed);
  // A failed exchange writes the current head into node->next, so the loop needs no body.
  while (!newest_.compare_exchange_weak(node->next, node, std::memory_order_release, std::memory_order_relaxed)) {
  }
  wake_.fetch_add(1, std::memory_order_release);
  wake_.notify_one();
}

void BackgroundWriter::Flush() {
  if (!thread_.joinable()) return;
  assert(std::this_thread::get_id() != thread_.get_id() && "BackgroundWriter::Flush from one of its own jobs");
  // A wake may come from an earlier group: with posted_ at 5 and done_ at 3, it waits again until
  // 5.
  for (uint64_t done = done_.load(std::memory_order_acquire); done < posted_;
       done = done_.load(std::memory_order_acquire))
    done_.wait(done, std::memory_order_acquire);
  DestroyFinished();
}

void BackgroundWriter::DestroyFinished() {
  for (Node* node = finished_.exchange(nullptr, std::memory_order_acquire); node;) {
    Node* next = node->next;
    delete node;
    node = next;
  }
}

void BackgroundWriter::StartThread() {
  try {
    thread_ = std::thread([this] { Run(); });
  } catch (const std::system_error& e) {
    // The jobs still run, in the caller's time, rather than being lost.
    Log::Warning("BackgroundWriter: no thread could be started (%s); files are written inline", e.what());
    mode_ = Mode::Inline;
  }
}

void BackgroundWriter::Run() {
  for (;;) {
    // Read before the queue is emptied: a post arriving after an empty take changes the count, so
    // the wait below returns at once instead of missing it.
    const uint32_t seen = wake_.load(std::memory_order_acquire);
    if (Node* first = TakeAll()) {
      RunGroup(first);
      continue;
    }
    if (ending_.load(std::memory_order_acquire)) return;
    wake_.wait(seen, std::memory_order_acquire);
  }
}

BackgroundWriter::Node* BackgroundWriter::TakeAll() {
  Node* newest = newest_.exchange(nullptr, std::memory_order_acquire);
  Node* oldest = nullptr;
  // Reverses the links in place: 3, 2, 1 becomes 1, 2, 3.
  while (newest) {
    Node* next = newest->next;
    newest->next = oldest;
    oldest = newest;
    newest = next;
  }
  return oldest;
}

void BackgroundWriter::RunGroup(Node* first) {
  std::vector<Target*> begun;
  Node* last = first;
  for (Node* node = first; node; node = node->next) {
    if (node->target && std::find(begun.begin(), begun.end(), node->target) == begun.end()) {
      node->target->BeginGroup();
      begun.push_back(node->target);
    }
    RunJob(node->job);
    last = node;
  }
  for (Target* target : begun) target->CommitGroup();
  // Read before the chain is handed back, since the posting thread may delete the nodes from then
  // on.
  const uint64_t ticket = last->ticket;
  last->next = finished_.load(std::memory_order_relaxed);
  while (!finished_.compare_exchange_weak(last->next, first, std::memory_order_release, std::memory_order_relaxed)) {
  }
  groups_.fetch_add(1, std::memory_order_release);
  // Stored after the commits and the hand-back, so a Flush that sees this ticket also finds the
  // group's nodes to delete.
  done_.store(ticket, std::memory_order_release);
  done_.notify_all();
}

void BackgroundWriter::RunJob(const Job& job) {
  try {
    // An exception leaving the thread's function would terminate the process.
    job();
  } catch (const std::exception& e) {
    Log::Warning("BackgroundWriter: a write failed: %s", e.what());
  } catch (...) {
    Log::Warning("BackgroundWriter: a write failed");
  }
}

}  // namespace lf
