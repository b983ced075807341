/*
 * Formats problems as text and collects them, using that text as the key for spotting repeats.
 */
#include "engine/content/Problem.h"

namespace lf {

std::string Problem::Text() const {
  std::string text;
  if (!file.empty()) text += file + ": ";
  if (!path.empty()) text += path + ": ";
  return text + message;
}

void ProblemSink::Report(std::string_view file, std::string_view path, std::string message) {
  ++reports_;
  Problem problem{std::string(file), std::string(path), std::move(message)};
  std::string key = problem.Text();
  // Repeats are turned away before the limit is tested, so a problem already kept is never counted
  // as dropped.
  if (seen_.count(key)) return;
  if (kept_.size() >= kMaxKept) {
    ++dropped_;
    return;
  }
  seen_.insert(std::move(key));
  kept_.push_back(std::move(problem));
}

std::vector<Problem> ProblemSink::Problems() const {
  std::vector<Problem> all = kept_;
  // With 1000 kept and 5 dropped, the summary line says 1005 were found.
  if (dropped_ > 0)
    all.push_back({"", "",
                   "expected at most " + std::to_string(kMaxKept) + " problems, found " +
                       std::to_string(kMaxKept + dropped_) + "; fix these first"});
  return all;
}

}  // namespace lf
