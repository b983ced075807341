#pragma once
// Scope: the objects a content file's paths start from, under the names that file gives them:
// the scene's top-level objects, or a template's root. A path inside a template instance keeps
// meaning the template's own objects, whatever the instance is called.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lf {

class GameObject;

struct Scope {
  std::vector<std::pair<std::string, GameObject*>> roots;

  // The object at `path` ("Road/Chunk 1/End"); null with `error` ("found ...") when no single
  // object has that path.
  GameObject* Find(std::string_view path, std::string& error) const;
  // The object at `path` below `from`; "." is `from` itself.
  static GameObject* FindBelow(GameObject& from, std::string_view path, std::string& error);
};

}  // namespace lf
