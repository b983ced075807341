#pragma once
// RunGame: sets up the process-wide pieces (random seed, store, trace), the engine with its
// systems and the scene, and runs the frame loop of the chosen mode. Returns the exit code.
#include "app/cli/CommandLine.h"

namespace lf {

int RunGame(const Options& options);

}  // namespace lf
