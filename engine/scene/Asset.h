#pragma once
// Asset: shared designer data that components point at with AssetRef<T> (materials, meshes,
// sprites, particle effects, animator setups). An asset type is default-constructible, lists
// its fields in VisitFields like a component, and names its kind:
//
//   class Material : public Asset { ... void VisitFields(FieldVisitor& v) override; };
//   template <> struct AssetKind<Material> { static constexpr const char* name = "material"; };
//   AssetTypeRegistry::Register<Material>();
//
// Templates (kind "template") are GameObject trees and are not Assets; content handles them.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/AssetRef.h"
#include "engine/scene/Fields.h"

namespace lf {

class Asset {
 public:
  virtual ~Asset() = default;
  virtual void VisitFields(FieldVisitor&) {}
  // Runs once after content has set every field (build GPU data lazily, derive caches ...).
  virtual void OnLoaded() {}
  std::string name;
};

class AssetTypeRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Asset>()>;

  template <class T>
  static void Register() {
    Add(AssetKind<T>::name, [] { return std::make_unique<T>(); });
  }
  static void Add(std::string kind, Factory factory);
  static std::unique_ptr<Asset> Create(std::string_view kind);
  static bool Has(std::string_view kind);
  static std::vector<std::string> Kinds();
};

}  // namespace lf
