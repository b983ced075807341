#pragma once
// AssetRef<T>: a designer-set reference to a shared asset (template, material, mesh, sprite,
// particle effect, animator setup) by name; the content loader resolves the name once.
#include <string>

namespace lf {

class GameObject;

// Each asset type names its kind once; the kind is the key of the asset tables in content.
template <class T>
struct AssetKind;  // static constexpr const char* name;

template <>
struct AssetKind<GameObject> {
  static constexpr const char* name = "template";
};

// What the field visitor sees of any AssetRef: its kind, the name, and the resolved pointer.
// The loader stores the asset's Asset* in `ptr`, and Get() reads it back as T*: asset types
// therefore derive from Asset alone (single inheritance keeps Asset at the object's start).
struct AssetRefBase {
  std::string name;   // empty when unset
  void* ptr = nullptr;
  virtual ~AssetRefBase() = default;
  virtual const char* Kind() const = 0;
  explicit operator bool() const { return ptr != nullptr; }
};

template <class T>
struct AssetRef final : AssetRefBase {
  AssetRef() = default;
  AssetRef(T* p, std::string n = {}) { ptr = p; name = std::move(n); }
  const char* Kind() const override { return AssetKind<T>::name; }
  T* Get() const { return static_cast<T*>(ptr); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
};

// A template is a dormant object tree that Instantiate copies into the scene.
using TemplateRef = AssetRef<GameObject>;

}  // namespace lf
