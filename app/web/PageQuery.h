#pragma once
// PageQuery: the page's equivalents of the command line's main options, read from the URL's
// query string: `?seed=N`, `?autoplay=1`, `?trace=1` (every broadcast as one console line, the
// JSON of --trace), `?dt=S` (a fixed step, as --dt), `?verbose=1` (the debug log too),
// `?frames=N` (stop after N frames) and `?headless=1` (no drawing: frames back to back at the
// fixed step, as --headless). A value that cannot be used is left out with a named message in
// `problems`, and the page plays as if it were not there: a link someone typed wrong still opens
// the game.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lf {

struct PageQuery {
  std::optional<uint64_t> seed;
  bool autoplay = false;
  bool trace = false;
  bool verbose = false;
  std::optional<float> dt;  // seconds, within the command line's range
  std::optional<uint64_t> frames;
  bool headless = false;
  std::vector<std::string> problems;

  // `query` as location.search gives it, with or without its leading '?'.
  static PageQuery Parse(std::string_view query);
};

}  // namespace lf
