#pragma once
// FuzzScratch: what a fuzzer of a file opener needs around its inputs: a folder of its own (in
// memory, /dev/shm, where there is one), emptied before each input and removed at exit, and the
// warnings the engine logged, shown with a failed check before the fuzzer aborts. One per
// fuzzer, made at its first input.
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/log/Log.h"

namespace lf::test {

class FuzzScratch {
 public:
  // `name` names the fuzzer's folder and its failure lines ("store", "outbox").
  explicit FuzzScratch(std::string name) : name_(std::move(name)) {
    std::error_code ec;
    const std::filesystem::path parent =
        std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string pattern = (parent / ("lanefire-" + name_ + "-fuzz-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) Fail("cannot make a folder");
    folder_ = pattern;
    Log::SetSink([this](Log::Level level, std::string_view message) {
      if (level >= Log::Level::Warning) warnings_.emplace_back(message);
    });
  }
  ~FuzzScratch() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  FuzzScratch(const FuzzScratch&) = delete;
  FuzzScratch& operator=(const FuzzScratch&) = delete;

  const std::filesystem::path& Folder() const { return folder_; }
  void EmptyFolder() const {
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) std::filesystem::remove_all(entry.path());
  }

  const std::vector<std::string>& Warnings() const { return warnings_; }
  void ClearWarnings() { warnings_.clear(); }

  [[noreturn]] void Fail(const char* what) const {
    std::fprintf(stderr, "%s fuzz: %s\n", name_.c_str(), what);
    for (const std::string& warning : warnings_)
      std::fprintf(stderr, "  the %s said: %s\n", name_.c_str(), warning.c_str());
    std::abort();
  }

 private:
  std::string name_;
  std::filesystem::path folder_;
  std::vector<std::string> warnings_;
};

}  // namespace lf::test
