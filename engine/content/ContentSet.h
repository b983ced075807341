#pragma once
// ContentSet: everything read from a content folder and checked: the layer table, the
// templates (dormant object trees that Scene::Instantiate copies), the assets by kind and
// name, and the parsed files the scene recipe builds from. Components point into it (template
// and asset references), so it must outlive every scene made from it.
#include <array>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Json.h"
#include "engine/scene/Asset.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayerMask.h"

namespace lf {

class ContentSet {
 public:
  struct Document {
    std::string file;  // relative to the content folder
    Json json;
  };

  ContentSet();
  ~ContentSet();
  ContentSet(const ContentSet&) = delete;
  ContentSet& operator=(const ContentSet&) = delete;

  // Physics layers from layers.json: index = layer number, "" for an unnamed layer. Without
  // that file there is one layer, "Default".
  std::vector<std::string> layerNames{"Default"};
  // layerMatrix[a].Contains(b): objects on layers a and b collide (symmetric; all by default).
  std::array<LayerMask, kLayerCount> layerMatrix;
  // The layer number of a name, or -1.
  int LayerIndex(std::string_view name) const;
  // The layers that have a name, in layer order (for messages).
  std::vector<std::string> NamedLayers() const;

  // Templates by name (the file's "name", else its file name without .json).
  std::map<std::string, std::unique_ptr<GameObject>, std::less<>> templates;
  const GameObject* FindTemplate(std::string_view name) const;

  // Assets by kind ("material") and name ("Road").
  std::map<std::string, std::map<std::string, std::unique_ptr<Asset>, std::less<>>, std::less<>> assets;
  Asset* FindAsset(std::string_view kind, std::string_view name) const;
  template <class T>
  T* Find(std::string_view name) const {
    return dynamic_cast<T*>(FindAsset(AssetKind<T>::name, name));
  }

  // What an asset reference of `kind` can point at, templates being kind "template": the one
  // called `name` (null when there is none), every name in name order, the name of `target`
  // ("" when it is not there).
  void* FindOfKind(std::string_view kind, std::string_view name) const;
  std::vector<std::string> NamesOfKind(std::string_view kind) const;
  std::string NameOfKind(std::string_view kind, const void* target) const;

  // The parsed files. Addresses stay put: problems and the recipe point into them.
  std::deque<Document> documents;
  const Document* scene = nullptr;
  std::map<std::string, const Document*, std::less<>> templateDocuments;  // by template name
};

}  // namespace lf
