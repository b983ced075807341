// lanefire: parses the command line, then plays in a window, headless, or in edit mode.
#include <cstdio>
#include <string>
#include <vector>

#include "app/cli/CommandLine.h"
#include "app/Game.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  lf::ParseResult parsed = lf::ParseCommandLine(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "lanefire: %s\n", parsed.error.c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(lf::UsageText().c_str(), stdout);
    return 0;
  }
  return lf::RunGame(parsed.options);
}
