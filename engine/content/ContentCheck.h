#pragma once
// ContentCheck: the content checks on their own, for `lanefire --check-content`. Component
// and asset types (and their content rules) must be registered first, as for a game start.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/content/Problem.h"

namespace lf {

// Every problem of the content folder; empty when the game may start from it.
std::vector<Problem> CheckContent(const std::string& folder);
// Prints each problem on its own line as "folder/file: path: message", then a summary line;
// returns 0 when there are none, else 1.
int RunContentCheck(const std::string& folder, std::FILE* out);

}  // namespace lf
