#pragma once
// Problem: one mistake found in content, shown as "file: path/in/file: expected ..., found ...".
// ProblemSink collects them in the order found, each distinct problem once (a template that is
// instanced many times reports its own mistakes once).
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace lf {

struct Problem {
  std::string file;     // relative to the content folder: "scene.json", "templates/Enemy.json"
  std::string path;     // inside the file: "Road/Chunk 1#Mover.speed"; empty for the whole file
  std::string message;  // "expected a number, found \"fast\""

  std::string Text() const;
  bool operator==(const Problem&) const = default;
};

class ProblemSink {
 public:
  // Beyond this many distinct problems the rest are only counted; one summary line says so.
  static constexpr size_t kMaxKept = 1000;

  void Report(std::string_view file, std::string_view path, std::string message);
  void Add(const Problem& problem) { Report(problem.file, problem.path, problem.message); }

  // Distinct problems in the order found, plus a last summary line when some were dropped.
  std::vector<Problem> Problems() const;
  bool Empty() const { return kept_.empty(); }
  // Grows on every Report, repeats included: lets a caller tell whether a step found anything.
  size_t Reports() const { return reports_; }

 private:
  std::vector<Problem> kept_;
  std::unordered_set<std::string> seen_;
  size_t dropped_ = 0;
  size_t reports_ = 0;
};

}  // namespace lf
