#pragma once
// ObjectBuilder: makes object trees from content JSON (scene objects, templates, and template
// instances with their overrides), then sets the fields of everything it made.
//
// Building happens in two passes so a reference may point anywhere in its file: first every
// object and component is created in file order (components of an object before its
// children), and each JSON object of field values is queued as a layer. ApplyFields then sets
// the layers in the order queued: a template's own values first, then the overrides of each
// instance around it, innermost first, so the outermost file has the last word. Paths in a
// layer resolve in the scope of the file the layer was written in.
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/content/ContentSet.h"
#include "engine/content/Problem.h"
#include "engine/content/Scope.h"
#include "engine/content/Where.h"

namespace lf {

class ObjectBuilder {
 public:
  // Limits that keep hostile or runaway content from exhausting the stack or memory.
  static constexpr int kMaxDepth = 64;             // levels of children plus nested instances
  static constexpr size_t kMaxObjects = 100000;    // objects made by one builder

  // A component or asset the builder made and set.
  struct Item {
    Component* component = nullptr;  // one of these two is set
    Asset* asset = nullptr;
    std::string typeName;            // component type or asset kind
    Where where;                     // where it was declared
    std::unordered_map<std::string, Where> fieldWriters;  // top-level field -> its last value
    std::unordered_map<const void*, Where> slotWriters;   // reference slot -> its last value
    std::unordered_set<const void*> reportedSlots;        // reference slots already reported
    bool hadProblems = false;

    void VisitFields(FieldVisitor& v) const;
    // Where a problem about `field` should point: its last value, else the declaration.
    Where FieldWhere(std::string_view field) const;
  };

  using MakeRoot = std::function<GameObject*(std::string name)>;

  ObjectBuilder(const ContentSet& content, ProblemSink& sink) : content_(content), sink_(sink) {}

  // The objects of a scene document; `makeRoot` makes each top-level one (their descendants
  // come from GameObject::AddChild).
  void BuildScene(const ContentSet::Document& scene, const MakeRoot& makeRoot);
  // A template's dormant tree; null when the file holds no object.
  std::unique_ptr<GameObject> BuildTemplate(const ContentSet::Document& doc, const std::string& name);
  // Queues the fields of an asset.
  void AddAsset(Asset& asset, std::string kind, const Json& fields, Where where);

  // Sets every queued layer, then reports references that may not be empty and are.
  void ApplyFields();

  const std::deque<Item>& Items() const { return items_; }

 private:
  struct Frame {
    const Scope* scope;  // the file's objects that its paths start from
    int depth;
  };
  struct FieldLayer {
    size_t item;
    const Json* fields;
    Where where;
    const Scope* scope;
  };

  GameObject* BuildNode(const Json& node, const Where& parent, const std::string& fallback,
                        const std::string& defaultName, GameObject* parentObject, const Frame& frame);
  GameObject* BuildInstance(const Json& node, const Where& parent, const std::string& fallback,
                            const std::string& defaultName, GameObject* parentObject, const Frame& frame);
  std::string ReadName(const Json& node, const Where& parent, const std::string& fallback, const std::string& defaultName);
  void CheckKeys(const Json& node, const Where& where, const std::vector<std::string>& allowed);
  void ApplyObjectKeys(GameObject& object, const Json& node, const Where& where);
  void BuildComponents(GameObject& object, const Json& node, const Where& where, const Frame& frame);
  void BuildChildren(GameObject& object, const Json& node, const Where& where, const Frame& frame);
  void ApplyOverrides(GameObject& root, const Json& node, const Where& where, const Frame& frame);
  GameObject* MakeObject(std::string name, GameObject* parent);
  void CheckRequiredRefs(Item& item);
  void Report(const Where& where, std::string message) { sink_.Report(where.file, where.path, std::move(message)); }

  const ContentSet& content_;
  ProblemSink& sink_;
  MakeRoot makeRoot_;
  std::deque<Item> items_;
  std::unordered_map<const Component*, size_t> itemOf_;
  std::vector<FieldLayer> layers_;
  std::deque<Scope> scopes_;
  std::vector<std::string> instanceStack_;  // templates being built, outermost first
  size_t objectCount_ = 0;
};

}  // namespace lf
