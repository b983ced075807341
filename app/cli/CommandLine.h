#pragma once
// CommandLine: the options of the lanefire executable, parsed strictly.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lf {

struct Options {
  bool headless = false;
  bool edit = false;
  bool checkContent = false;
  bool help = false;
  bool autoplay = false;           // the bot plays
  bool verbose = false;            // the debug log too
  std::optional<uint64_t> frames;  // stop after this many frames
  // Fixed time step, seconds. Unset: kHeadlessDt without a window, the real frame time in one.
  std::optional<float> dt;
  static constexpr float kHeadlessDt = 1.0f / 60.0f;
  std::optional<uint64_t> seed;
  std::string dataDir;             // empty: the per-user data folder
  std::string contentDir;          // empty: the content folder next to the executable's source
  std::string tracePath;
  std::string inputPath;
  std::string screenshotPath;
  std::string reportPath;          // the run's CSV for the balance report
};

struct ParseResult {
  Options options;
  std::string error;  // one line; empty when the command line is good
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace lf
