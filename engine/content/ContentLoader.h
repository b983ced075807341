#pragma once
// ContentLoader: reads a content folder (or files made in memory), builds its templates and
// assets, builds the scene once to check it, and reports every problem found. The game starts
// only from a load without problems; then game code may trust its designer data.
//
// Files of a content folder:
//   scene.json            the scene: its objects, in creation order
//   layers.json           physics layer names and which layers never collide (optional)
//   templates/**/*.json   one object tree each, instanced by name
//   assets.json, assets/**/*.json   asset tables by kind: {"material": {"Road": {...}}}
// content/README.md describes the format.
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentFiles.h"
#include "engine/content/ContentSet.h"
#include "engine/content/Problem.h"

namespace lf {

// Lists and objects nested deeper than this in one file are refused before the file is parsed,
// so no walk over the values can run out of stack. Designer data needs a few dozen levels.
inline constexpr int kMaxContentNesting = 256;

struct ContentLoad {
  std::unique_ptr<ContentSet> content;  // always set; fit to run only when Ok()
  std::vector<Problem> problems;
  bool Ok() const { return problems.empty(); }
};

ContentLoad LoadContent(const ContentFiles& files);
ContentLoad LoadContent(const std::string& folder);

}  // namespace lf
