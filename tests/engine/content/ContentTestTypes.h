/*
 * Defines components and one asset type that between them use the field kinds the content tests
 * need: plain values, lists, nested records and references that may or must be set. Each type
 * lists its fields in VisitFields, and the names given there are the keys in the JSON texts.
 * RegisterTestTypes has to run before content that names these types is loaded.
 */
#pragma once
// Test-only component and asset types with fields of every kind, shared by the content tests
// and the content loader fuzzer.
#include <string>
#include <vector>

#include "engine/scene/Asset.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace lf::test {

enum class Size { Small, Large };

class TestMaterial : public Asset {
 public:
  Vec4 color{1.0f};
  float shininess = 0.0f;
  AssetRef<TestMaterial> fallback;
  // Not listed in VisitFields, so content cannot set it; it counts the calls of OnLoaded.
  int loadedCalls = 0;
  void VisitFields(FieldVisitor& v) override {
    Field(v, "color", color);
    Field(v, "shininess", shininess);
    Field(v, "fallback", fallback, kMayBeEmpty);
  }
  void OnLoaded() override { ++loadedCalls; }
};

}  // namespace lf::test

namespace lf {
// The test namespace is closed for these two, because a template may only be specialised in a
// namespace that encloses it.
template <>
struct EnumNames<test::Size> {
  // The names stand in the order of the enumerators, Small at 0 and Large at 1; keep both lists in
  // step.
  static constexpr const char* names[] = {"Small", "Large"};
};
template <>
struct AssetKind<test::TestMaterial> {
  static constexpr const char* name = "material";
};
}  // namespace lf

namespace lf::test {

// A plain record, as a level list entry.
struct Level {
  float speed = 1.0f;
  std::vector<std::string> chunks;
  TemplateRef boss;
  // Neither virtual nor from a base class: having this method is enough for Probe to pass a Level
  // to Field, alone or in a list.
  void VisitFields(FieldVisitor& v) {
    Field(v, "speed", speed);
    Field(v, "chunks", chunks);
    Field(v, "boss", boss, kMayBeEmpty);
  }
};

// Every kind of field, all optional.
class Probe : public Component {
  LF_COMPONENT(Probe)
 public:
  bool flag = false;
  int count = 0;
  float speed = 0.0f;
  std::string label;
  Vec2 pivot{0.0f};
  Vec3 offset{0.0f};
  Vec4 tint{1.0f};
  LayerMask mask;
  Size size = Size::Small;
  ObjectRef target;
  Ref<Probe> peer;
  TemplateRef spawn;
  AssetRef<TestMaterial> material;
  std::vector<int> numbers;
  std::vector<ObjectRef> points;
  std::vector<Level> levels;
  Level level;

  void VisitFields(FieldVisitor& v) override {
    Field(v, "flag", flag);
    Field(v, "count", count);
    Field(v, "speed", speed);
    Field(v, "label", label);
    Field(v, "pivot", pivot);
    Field(v, "offset", offset);
    Field(v, "tint", tint);
    Field(v, "mask", mask);
    Field(v, "size", size);
    Field(v, "target", target, kMayBeEmpty);
    Field(v, "peer", peer, kMayBeEmpty);
    Field(v, "spawn", spawn, kMayBeEmpty);
    Field(v, "material", material, kMayBeEmpty);
    Field(v, "numbers", numbers);
    // Here the flag covers the entries: a list may hold null between two set references.
    Field(v, "points", points, kMayBeEmpty);
    Field(v, "levels", levels);
    Field(v, "level", level);
  }
};

// References that must be set.
class Needy : public Component {
  LF_COMPONENT(Needy)
 public:
  ObjectRef anchor;
  TemplateRef prefab;
  void VisitFields(FieldVisitor& v) override {
    Field(v, "anchor", anchor);
    Field(v, "prefab", prefab);
  }
};

// Notes its tag at Awake, to see creation order.
class Tagger : public Component {
  LF_COMPONENT(Tagger)
 public:
  std::string tag;
  // One log for the whole program, made at the first call. It grows until someone clears it, so a
  // test must do so before creating the scene it watches.
  static std::vector<std::string>& Awakened() {
    static std::vector<std::string> log;
    return log;
  }
  void VisitFields(FieldVisitor& v) override { Field(v, "tag", tag); }
  void Awake() override { Awakened().push_back(tag); }
};

// LoadOk calls this at each load, so registering a type again has to be harmless.
inline void RegisterTestTypes() {
  ComponentRegistry::Register<Probe>();
  ComponentRegistry::Register<Needy>();
  ComponentRegistry::Register<Tagger>();
  AssetTypeRegistry::Register<TestMaterial>();
}

}  // namespace lf::test
