#include "engine/content/ContentSet.h"

namespace lf {

ContentSet::ContentSet() { layerMatrix.fill(LayerMask::All()); }

ContentSet::~ContentSet() {
  // Templates may point at assets; neither runs code on teardown, but drop the trees first.
  templates.clear();
  assets.clear();
}

int ContentSet::LayerIndex(std::string_view name) const {
  if (name.empty()) return -1;
  for (size_t i = 0; i < layerNames.size(); ++i)
    if (layerNames[i] == name) return static_cast<int>(i);
  return -1;
}

const GameObject* ContentSet::FindTemplate(std::string_view name) const {
  auto it = templates.find(name);
  return it == templates.end() ? nullptr : it->second.get();
}

Asset* ContentSet::FindAsset(std::string_view kind, std::string_view name) const {
  auto table = assets.find(kind);
  if (table == assets.end()) return nullptr;
  auto it = table->second.find(name);
  return it == table->second.end() ? nullptr : it->second.get();
}

}  // namespace lf
