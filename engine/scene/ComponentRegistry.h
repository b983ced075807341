#pragma once
// ComponentRegistry: component types by name, for the content loader and the editor.
// Modules register their types explicitly (static libraries drop self-registering objects).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace lf {

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  template <class T>
  static void Register() {
    Add(T::kTypeName, [] { return std::make_unique<T>(); });
  }
  static void Add(std::string name, Factory factory);
  // Null when no such type was registered.
  static std::unique_ptr<Component> Create(std::string_view name);
  static bool Has(std::string_view name);
  static std::vector<std::string> Names();
};

}  // namespace lf
