/*
 * Resolves slash-separated object paths to one object, or to an error text that lists the names
 * that do exist. Find matches the first part against the names stored in roots and passes the rest
 * to Walk, which goes down one level per part by the objects' own names. FindBelow skips the roots
 * and starts Walk at a given object. A name that matches twice is refused rather than settled by
 * order.
 */
#include "engine/content/Scope.h"

#include "engine/content/ContentText.h"
#include "engine/scene/GameObject.h"

namespace lf {
namespace {

// "a/b" gives two parts, "a/" gives "a" and an empty one, and an empty path gives one empty part,
// so parts[0] exists for every input. The parts are views into the caller's text.
std::vector<std::string_view> Split(std::string_view path) {
  std::vector<std::string_view> parts;
  while (true) {
    size_t slash = path.find('/');
    parts.push_back(path.substr(0, slash));
    if (slash == std::string_view::npos) break;
    path = path.substr(slash + 1);
  }
  return parts;
}

// Walks `parts` from `at` down through children; each step must name exactly one child.
GameObject* Walk(GameObject* at, const std::vector<std::string_view>& parts, size_t first, std::string& error) {
  for (size_t i = first; i < parts.size(); ++i) {
    if (parts[i].empty()) {
      error = "an empty name in the path";
      return nullptr;
    }
    GameObject* next = nullptr;
    int matches = 0;
    std::vector<std::string> names;
    // The scan goes on after a match, so duplicates are counted and the error can list every
    // sibling.
    for (size_t c = 0; c < at->ChildCount(); ++c) {
      GameObject* child = at->Child(c);
      names.push_back(child->Name());
      if (child->Name() == parts[i]) {
        if (!next) next = child;
        ++matches;
      }
    }
    if (matches == 0) {
      error = "no " + Quoted(parts[i]) + " under " + Quoted(at->Name()) + ", which has " +
              (names.empty() ? std::string("no children") : ListNames(names)) + DidYouMean(parts[i], names);
      return nullptr;
    }
    if (matches > 1) {
      error = std::to_string(matches) + " objects named " + Quoted(parts[i]) + " under " + Quoted(at->Name()) +
              "; give them different names";
      return nullptr;
    }
    at = next;
  }
  return at;
}

}  // namespace

GameObject* Scope::Find(std::string_view path, std::string& error) const {
  std::vector<std::string_view> parts = Split(path);
  GameObject* root = nullptr;
  int matches = 0;
  std::vector<std::string> names;
  for (auto& [name, object] : roots) {
    names.push_back(name);
    if (name == parts[0]) {
      if (!root) root = object;
      ++matches;
    }
  }
  if (parts[0].empty()) {
    error = "an empty name in the path";
    return nullptr;
  }
  if (matches == 0) {
    error = "no top-level object " + Quoted(parts[0]) + "; there are " + ListNames(names) + DidYouMean(parts[0], names);
    return nullptr;
  }
  if (matches > 1) {
    error = std::to_string(matches) + " top-level objects named " + Quoted(parts[0]) + "; give them different names";
    return nullptr;
  }
  // Part 0 was the root itself, so the walk starts at part 1.
  return Walk(root, parts, 1, error);
}

GameObject* Scope::FindBelow(GameObject& from, std::string_view path, std::string& error) {
  if (path == ".") return &from;
  return Walk(&from, Split(path), 0, error);
}

}  // namespace lf
