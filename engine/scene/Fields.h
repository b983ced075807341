#pragma once
// Declared designer-set fields. A component lists each field once in VisitFields; the content
// loader, the content saver, the editor panel and Instantiate's reference remapping all walk
// that list through a FieldVisitor.
//
//   void VisitFields(FieldVisitor& v) override {
//     Field(v, "speed", speed);
//     Field(v, "_chunkManager", _chunkManager, kMayBeEmpty);
//   }
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/math/Types.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/Ref.h"

namespace lf {

class Object;

enum FieldFlags : unsigned {
  kNoFlags = 0,
  kMayBeEmpty = 1u << 0,  // a reference the designer may leave unset
};

struct FieldInfo {
  const char* name;
  unsigned flags = kNoFlags;
  bool MayBeEmpty() const { return flags & kMayBeEmpty; }
};

// Enumerations list their value names in order: specialise EnumNames<E>.
template <class E>
struct EnumNames;  // static constexpr const char* names[] = {...};

struct EnumAccess {
  int* value;  // the enum's underlying int
  std::span<const char* const> names;
};

// An object or component reference. `accepts` says whether a target has the field's type.
struct RefAccess {
  ObjectId* id;
  const char* typeName;  // "GameObject" or the component's type name
  bool (*accepts)(Object*);
};

class FieldVisitor;

struct ArrayAccess {
  virtual ~ArrayAccess() = default;
  virtual size_t Size() const = 0;
  virtual void Resize(size_t n) = 0;
  // Visits element i as a field named by the array's name.
  virtual void VisitElement(size_t i, FieldVisitor& v, const FieldInfo& info) = 0;
};

// A plain record with fields of its own (a struct with a VisitFields(FieldVisitor&) member).
struct RecordAccess {
  virtual ~RecordAccess() = default;
  virtual void VisitFields(FieldVisitor& v) = 0;
};

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual void Visit(const FieldInfo& f, bool& v) = 0;
  virtual void Visit(const FieldInfo& f, int& v) = 0;
  virtual void Visit(const FieldInfo& f, float& v) = 0;
  virtual void Visit(const FieldInfo& f, std::string& v) = 0;
  virtual void Visit(const FieldInfo& f, Vec2& v) = 0;
  virtual void Visit(const FieldInfo& f, Vec3& v) = 0;
  virtual void Visit(const FieldInfo& f, Vec4& v) = 0;  // colours, rgba 0..1
  virtual void Visit(const FieldInfo& f, LayerMask& v) = 0;
  virtual void Visit(const FieldInfo& f, EnumAccess v) = 0;
  virtual void Visit(const FieldInfo& f, RefAccess v) = 0;
  virtual void Visit(const FieldInfo& f, AssetRefBase& v) = 0;
  virtual void Visit(const FieldInfo& f, ArrayAccess& v) = 0;
  virtual void Visit(const FieldInfo& f, RecordAccess& v) = 0;
};

// A visitor that ignores everything but object and component references; Instantiate and
// similar passes derive from it.
class RefOnlyVisitor : public FieldVisitor {
 public:
  void Visit(const FieldInfo&, bool&) override {}
  void Visit(const FieldInfo&, int&) override {}
  void Visit(const FieldInfo&, float&) override {}
  void Visit(const FieldInfo&, std::string&) override {}
  void Visit(const FieldInfo&, Vec2&) override {}
  void Visit(const FieldInfo&, Vec3&) override {}
  void Visit(const FieldInfo&, Vec4&) override {}
  void Visit(const FieldInfo&, LayerMask&) override {}
  void Visit(const FieldInfo&, EnumAccess) override {}
  void Visit(const FieldInfo&, AssetRefBase&) override {}
  void Visit(const FieldInfo& f, ArrayAccess& a) override {
    for (size_t i = 0; i < a.Size(); ++i) a.VisitElement(i, *this, f);
  }
  void Visit(const FieldInfo&, RecordAccess& r) override { r.VisitFields(*this); }
};

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};

template <class T>
concept Record = requires(T& t, FieldVisitor& v) { t.VisitFields(v); };

template <class T>
const char* TypeNameOf() {
  if constexpr (requires { T::kTypeName; })
    return T::kTypeName;
  else
    return "GameObject";
}
}  // namespace detail

template <class T>
void Field(FieldVisitor& v, const FieldInfo& info, T& value);

template <class T>
void Field(FieldVisitor& v, const char* name, T& value, unsigned flags = kNoFlags) {
  Field(v, FieldInfo{name, flags}, value);
}

template <class Vector>
struct VectorAccess final : ArrayAccess {
  explicit VectorAccess(Vector& vec) : vec(vec) {}
  size_t Size() const override { return vec.size(); }
  void Resize(size_t n) override { vec.resize(n); }
  void VisitElement(size_t i, FieldVisitor& v, const FieldInfo& info) override { Field(v, info, vec[i]); }
  Vector& vec;
};

template <class T>
struct RecordAccessOf final : RecordAccess {
  explicit RecordAccessOf(T& r) : rec(r) {}
  void VisitFields(FieldVisitor& v) override { rec.VisitFields(v); }
  T& rec;
};

template <class T>
void Field(FieldVisitor& v, const FieldInfo& info, T& value) {
  if constexpr (detail::IsVector<T>::value) {
    VectorAccess<T> access(value);
    v.Visit(info, static_cast<ArrayAccess&>(access));
  } else if constexpr (detail::IsRef<T>::value) {
    using Target = typename detail::IsRef<T>::Target;
    v.Visit(info, RefAccess{&value.IdSlot(), detail::TypeNameOf<Target>(),
                            [](Object* o) { return dynamic_cast<Target*>(o) != nullptr; }});
  } else if constexpr (std::is_base_of_v<AssetRefBase, T>) {
    v.Visit(info, static_cast<AssetRefBase&>(value));
  } else if constexpr (std::is_enum_v<T>) {
    static_assert(sizeof(T) == sizeof(int), "declared enums must be int-sized");
    v.Visit(info, EnumAccess{reinterpret_cast<int*>(&value), std::span<const char* const>(EnumNames<T>::names)});
  } else if constexpr (detail::Record<T>) {
    RecordAccessOf<T> access(value);
    v.Visit(info, static_cast<RecordAccess&>(access));
  } else {
    v.Visit(info, value);
  }
}

}  // namespace lf
