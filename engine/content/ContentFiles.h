#pragma once
// ContentFiles: the text of every content file, by path relative to the content folder. The
// loader works on this, so tests and the fuzzer can hand it files made in memory.
#include <map>
#include <string>
#include <vector>

#include "engine/content/Problem.h"

namespace lf {

struct ContentFiles {
  std::string folder;                        // for messages; empty for files made in memory
  std::map<std::string, std::string> texts;  // "scene.json", "templates/enemies/Soldier.json"
  std::vector<Problem> problems;             // the folder or a file could not be read

  // Every *.json file under `folder`, subfolders included; other files (README.md) are not
  // content.
  static ContentFiles ReadFolder(const std::string& folder);
};

}  // namespace lf
