/*
 * Finds layers, templates and assets by name, and names by pointer. The three OfKind methods send
 * the kind of GameObject to the template map and other kinds to the asset tables, so a caller can
 * treat both alike. A name or target that is not there gives -1, null or an empty result.
 */
#include "engine/content/ContentSet.h"

#include "engine/scene/AssetRef.h"

namespace lf {

ContentSet::ContentSet() { layerMatrix.fill(LayerMask::All()); }

ContentSet::~ContentSet() {
  // Templates may point at assets; neither runs code on teardown, but drop the trees first.
  templates.clear();
  assets.clear();
}

int ContentSet::LayerIndex(std::string_view name) const {
  // Unnamed layers are stored as "", so without this an empty name would match the first of them.
  if (name.empty()) return -1;
  for (size_t i = 0; i < layerNames.size(); ++i)
    if (layerNames[i] == name) return static_cast<int>(i);
  return -1;
}

std::vector<std::string> ContentSet::NamedLayers() const {
  std::vector<std::string> names;
  for (const std::string& n : layerNames)
    if (!n.empty()) names.push_back(n);
  return names;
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

namespace {

bool IsTemplateKind(std::string_view kind) { return kind == AssetKind<GameObject>::name; }

}  // namespace

void* ContentSet::FindOfKind(std::string_view kind, std::string_view name) const {
  // The const goes only to fit the void* result shared with assets.
  if (IsTemplateKind(kind)) return const_cast<GameObject*>(FindTemplate(name));
  return FindAsset(kind, name);
}

std::vector<std::string> ContentSet::NamesOfKind(std::string_view kind) const {
  std::vector<std::string> names;
  if (IsTemplateKind(kind)) {
    for (const auto& [name, templ] : templates) names.push_back(name);
  } else if (auto table = assets.find(kind); table != assets.end()) {
    for (const auto& [name, asset] : table->second) names.push_back(name);
  }
  return names;
}

std::string ContentSet::NameOfKind(std::string_view kind, const void* target) const {
  if (IsTemplateKind(kind)) {
    for (const auto& [name, templ] : templates)
      if (templ.get() == target) return name;
  } else if (auto table = assets.find(kind); table != assets.end()) {
    // FindOfKind hands out the Asset address as void*, so `target` must be that same address; a
    // pointer to a derived class could differ from it.
    for (const auto& [name, asset] : table->second)
      if (static_cast<const void*>(asset.get()) == target) return name;
  }
  return "";
}

}  // namespace lf
