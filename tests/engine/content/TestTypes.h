/*
 * Turns lists of file names and texts into loaded content without touching the disk, and problems
 * into text that a test can compare.
 */
#pragma once
// Helpers that load content made in memory, for the content tests.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ContentTestTypes.h"
#include "engine/content/ContentLoader.h"

namespace lf::test {

using FileList = std::vector<std::pair<std::string, std::string>>;

inline ContentFiles MakeFiles(const FileList& list) {
  ContentFiles files;
  // A name listed twice keeps the later text.
  for (auto& [name, text] : list) files.texts[name] = text;
  return files;
}

inline std::string ProblemsText(const std::vector<Problem>& problems) {
  std::string text;
  for (const Problem& p : problems) text += "  " + p.Text() + "\n";
  return text;
}

// Loads and expects no problems.
inline ContentLoad LoadOk(const FileList& list) {
  RegisterTestTypes();
  ContentLoad load = LoadContent(MakeFiles(list));
  // Does not stop the test: the load is returned even when it has problems.
  EXPECT_TRUE(load.Ok()) << ProblemsText(load.problems);
  return load;
}

template <class T>
T* ComponentAt(const GameObject* root, std::string_view path) {
  // An empty path means the root itself. A missing object and a missing component both give null.
  const GameObject* object = path.empty() ? root : root->Find(path);
  return object ? object->GetComponent<T>() : nullptr;
}

}  // namespace lf::test
