/*
 * Turns the argument list into an Options value, using one table of flags that drives both the
 * parsing and the help text, so an entry added there is accepted and documented together. Parsing
 * stops at the first bad argument, with the options applied so far still set, so a caller must
 * look at the error before using them. Pairs of options that exclude each other are checked once
 * the whole list has been read, which makes their order irrelevant.
 */
#include "app/cli/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>

namespace lf {
namespace {

// The whole text must be digits: "12x" stops at the x and is refused, and so is a number too large
// for 64 bits. With "12x" `out` has already been written when false comes back, so callers parse
// into a local and copy it on success.
bool ParseUnsigned(const std::string& text, uint64_t& out) {
  if (text.empty() || text[0] == '-' || text[0] == '+') return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// A step outside this range runs a simulation that means nothing: below it time barely moves
// (1e-50 s rounds to no step at all), above it a frame jumps past whole objects.
constexpr double kShortestStep = 1e-4;
constexpr double kLongestStep = 1.0;

bool ParseStep(const std::string& text, float& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  // The end check refuses trailing text such as "0.5s". NaN compares false with both limits, so
  // only isfinite keeps it out. Both limits are themselves accepted.
  if (end != text.c_str() + text.size() || !std::isfinite(v) || v < kShortestStep || v > kLongestStep) return false;
  out = static_cast<float>(v);
  return true;
}

struct Flag {
  bool takesValue;
  std::function<bool(Options&, const std::string&)> apply;  // false: bad value
  const char* valueName;
  const char* help;
  // Joined directly to valueName in the error message, so a rule starts with its own space.
  const char* rule = "";  // what a good value is, told with a bad one
};

// Built on the first call and shared afterwards. The map is sorted by name, which is also the
// order the help prints.
const std::map<std::string, Flag>& Flags() {
  static const std::map<std::string, Flag> flags = {
      {"--headless", {false, [](Options& o, auto&) { return o.headless = true; }, "", "run without a window, with a fixed time step"}},
      {"--edit", {false, [](Options& o, auto&) { return o.edit = true; }, "", "open the scene for designers"}},
      {"--check-content", {false, [](Options& o, auto&) { return o.checkContent = true; }, "", "check the content files and exit (0 good, 1 problems)"}},
      {"--autoplay", {false, [](Options& o, auto&) { return o.autoplay = true; }, "", "let the bot play, printing a line per checkpoint, boss and game over"}},
      {"--report", {true, [](Options& o, const std::string& v) { o.reportPath = v; return !v.empty(); }, "FILE", "write the run's events as CSV (for scripts/balance)"}},
      {"--verbose", {false, [](Options& o, auto&) { return o.verbose = true; }, "", "print the debug log too"}},
      {"--help", {false, [](Options& o, auto&) { return o.help = true; }, "", "show this help"}},
      {"--frames", {true, [](Options& o, const std::string& v) { uint64_t n; if (!ParseUnsigned(v, n)) return false; o.frames = n; return true; }, "N", "stop after N frames"}},
      {"--dt", {true, [](Options& o, const std::string& v) { float s; if (!ParseStep(v, s)) return false; o.dt = s; return true; }, "S", "fixed time step in seconds, 0.0001 to 1 (default: 1/60 headless, the real frame time in a window)", " (a step from 0.0001 to 1 second)"}},
      {"--seed", {true, [](Options& o, const std::string& v) { uint64_t n; if (!ParseUnsigned(v, n)) return false; o.seed = n; return true; }, "N", "seed of the random generator"}},
      {"--data-dir", {true, [](Options& o, const std::string& v) { o.dataDir = v; return !v.empty(); }, "DIR", "folder of the store and the service logs"}},
      {"--content", {true, [](Options& o, const std::string& v) { o.contentDir = v; return !v.empty(); }, "DIR", "content folder (default: content/)"}},
      {"--trace", {true, [](Options& o, const std::string& v) { o.tracePath = v; return !v.empty(); }, "FILE", "write every event broadcast as a JSON line"}},
      {"--input", {true, [](Options& o, const std::string& v) { o.inputPath = v; return !v.empty(); }, "FILE", "script of pointer actions and clicks by frame"}},
      {"--screenshot", {true, [](Options& o, const std::string& v) { o.screenshotPath = v; return !v.empty(); }, "FILE", "write a PNG of the last frame"}},
  };
  return flags;
}

}  // namespace

// Expects the arguments without the program name, since the first element is already read as an
// option.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult result;
  std::set<std::string> seen;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::string value;
    bool inlineValue = false;
    // Splits at the first '=' only, so "--trace=a=b" gives the value "a=b". inlineValue tells
    // "--trace=" (an empty value, refused by apply) from "--trace", which takes the next argument.
    if (size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      inlineValue = true;
    }
    auto it = Flags().find(name);
    if (it == Flags().end()) {
      result.error = "unknown option '" + args[i] + "' (see --help)";
      return result;
    }
    // The name is stored without its value, so "--seed=1 --seed 2" counts as a repeat.
    if (!seen.insert(name).second) {
      result.error = "option " + name + " given twice";
      return result;
    }
    const Flag& flag = it->second;
    if (flag.takesValue && !inlineValue) {
      if (i + 1 >= args.size()) {
        result.error = "option " + name + " needs a value " + flag.valueName;
        return result;
      }
      // Takes the next argument whatever it looks like, and steps past it so that it isn't read as
      // an option: "--seed --headless" reports a bad value, not a missing one.
      value = args[++i];
    } else if (!flag.takesValue && inlineValue) {
      result.error = "option " + name + " takes no value";
      return result;
    }
    if (!flag.apply(result.options, value)) {
      result.error = "bad value '" + value + "' for " + name + " " + flag.valueName + flag.rule;
      return result;
    }
  }
  if (result.options.headless && result.options.edit) result.error = "--headless and --edit cannot be combined";
  else if (result.options.autoplay && result.options.edit) result.error = "--autoplay and --edit cannot be combined";
  else if (result.options.autoplay && !result.options.inputPath.empty())
    result.error = "--autoplay and --input cannot be combined (both drive the pointer)";
  return result;
}

std::string UsageText() {
  std::string text = "usage: lanefire [options]\n\noptions:\n";
  for (auto& [name, flag] : Flags()) {
    std::string left = "  " + name + (flag.takesValue ? std::string(" ") + flag.valueName : "");
    // Resize pads short entries but would cut long ones, so the name and value name must stay
    // under 24 characters, indent included; "  --screenshot FILE" takes 19.
    left.resize(24, ' ');
    text += left + flag.help + "\n";
  }
  return text;
}

}  // namespace lf
