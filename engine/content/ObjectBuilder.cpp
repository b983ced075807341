/*
 * Builds objects recursively from JSON and fills in their fields in a later pass. BuildScene and
 * BuildTemplate open a scope and call BuildNode, which hands nodes with an "instance" key to
 * BuildInstance; on the way, components are recorded in items_ and their JSON is queued in
 * layers_. ApplyFields then works through layers_ and checks required references. The layers point
 * into the JSON documents and the items point at live components and assets, so both must stay
 * alive and in place until ApplyFields has run. Mistakes go to the sink and building goes on with
 * whatever is still usable.
 */
#include "engine/content/ObjectBuilder.h"

#include <algorithm>

#include "engine/content/ContentText.h"
#include "engine/content/FieldReader.h"
#include "engine/math/MathUtil.h"
#include "engine/scene/ComponentRegistry.h"

namespace lf {
namespace {

const std::vector<std::string> kObjectKeys = {"name", "layer", "active", "position", "rotation", "scale", "components", "children"};
const std::vector<std::string> kInstanceKeys = {"instance", "name",  "layer",      "active",   "position",
                                                "rotation", "scale", "components", "children", "overrides"};

// Reports every reference that is unset although its field may not be empty.
class RequiredRefCheck final : public RefOnlyVisitor {
 public:
  // When `element` is true, `base` is already the full place of one array element; otherwise it is
  // the owner that field names are appended to.
  RequiredRefCheck(Where base, bool element, const ObjectBuilder::Item& item, ProblemSink& sink)
      : base_(std::move(base)), element_(element), item_(item), sink_(sink) {}

  using RefOnlyVisitor::Visit;
  void Visit(const FieldInfo& f, RefAccess v) override {
    // The address of the id identifies the slot in slotWriters and reportedSlots, so the object
    // must not move between setting its fields and this check.
    if (!*v.id && !f.MayBeEmpty()) Missing(f, v.id, DescribeExpected(v));
  }
  void Visit(const FieldInfo& f, AssetRefBase& v) override {
    if (!v.ptr && !f.MayBeEmpty()) Missing(f, &v, DescribeExpected(v));
  }
  void Visit(const FieldInfo& f, ArrayAccess& a) override {
    Where at = At(f);
    for (size_t i = 0; i < a.Size(); ++i) {
      // Every element is visited with the array's own FieldInfo, so the element flag keeps At from
      // appending the field name a second time after the index.
      RequiredRefCheck element(at.Index(i), true, item_, sink_);
      a.VisitElement(i, element, f);
    }
  }
  void Visit(const FieldInfo& f, RecordAccess& r) override {
    // Fields of a record have names of their own, so the flag goes back to false and At appends
    // them to the record's place.
    RequiredRefCheck fields(At(f), false, item_, sink_);
    r.VisitFields(fields);
  }

 private:
  Where At(const FieldInfo& f) const { return element_ ? base_ : base_.Key(f.name); }
  void Missing(const FieldInfo& f, const void* slot, const std::string& what) {
    if (item_.reportedSlots.count(slot)) return;  // its value was reported as naming nothing
    auto it = item_.slotWriters.find(slot);
    // If a layer wrote the slot, the problem points at that layer, which may be an override in
    // another file; otherwise it points at the field under the declaration.
    Where where = it != item_.slotWriters.end() ? it->second : At(f);
    std::string found = it != item_.slotWriters.end() ? "an empty value" : "none";
    sink_.Report(where.file, where.path, Expected(what + " (this field may not be empty)", found));
  }

  Where base_;
  bool element_;
  const ObjectBuilder::Item& item_;
  ProblemSink& sink_;
};

// Both characters are separators in paths such as "Road/Chunk 1#Mover.speed", so a name containing
// one could not be addressed unambiguously.
bool ValidName(const std::string& name) { return !name.empty() && name.find_first_of("/#") == std::string::npos; }

std::vector<std::string> ComponentNames(const GameObject& object) {
  std::vector<std::string> names;
  for (size_t i = 0; i < object.ComponentCount(); ++i) names.emplace_back(object.ComponentAt(i)->TypeName());
  return names;
}

}  // namespace

void ObjectBuilder::Item::VisitFields(FieldVisitor& v) const {
  if (component)
    component->VisitFields(v);
  else
    asset->VisitFields(v);
}

Where ObjectBuilder::Item::FieldWhere(std::string_view field) const {
  auto it = fieldWriters.find(std::string(field));
  return it != fieldWriters.end() ? it->second : where.Key(field);
}

// ---- building ----------------------------------------------------------------------------

void ObjectBuilder::BuildScene(const ContentSet::Document& scene, const MakeRoot& makeRoot) {
  Where top{scene.file, ""};
  if (!scene.json.is_object()) return Report(top, Expected("an object {\"objects\": [...]}", Describe(scene.json)));
  CheckKeys(scene.json, top, {"objects"});
  auto objects = scene.json.find("objects");
  if (objects == scene.json.end()) return Report(top, Expected("an \"objects\" list", "none"));
  if (!objects->is_array()) return Report(top.Key("objects"), Expected("a list of objects", Describe(*objects)));

  makeRoot_ = makeRoot;
  // Frames and queued layers keep pointers to this scope while nested instances append more. A
  // deque leaves its elements in place when it grows at the end; a vector could move them.
  Scope& scope = scopes_.emplace_back();
  for (size_t i = 0; i < objects->size(); ++i) {
    // The index text, such as "objects[2]", stands in for the name in problem paths when the node
    // has no usable one. The empty default makes a name required for a plain object, while an
    // instance can still take its template's name.
    GameObject* object = BuildNode((*objects)[i], top, "objects[" + std::to_string(i) + "]", "", nullptr, {&scope, 0});
    if (object) scope.roots.emplace_back(object->Name(), object);
  }
  makeRoot_ = nullptr;
}

// The builder keeps raw pointers to the components of the returned tree, so the caller has to keep
// the tree alive until ApplyFields has run.
std::unique_ptr<GameObject> ObjectBuilder::BuildTemplate(const ContentSet::Document& doc, const std::string& name) {
  std::unique_ptr<GameObject> holder;
  // The lambda captures a local by reference, which is why makeRoot_ is cleared before this method
  // returns.
  makeRoot_ = [&holder](std::string rootName) {
    holder = GameObject::CreateDetached(std::move(rootName));
    return holder.get();
  };
  // Seeding the stack with the template's own name catches direct self-use: an "Enemy" that
  // instances "Enemy" is reported as the cycle "Enemy -> Enemy".
  instanceStack_ = {name};
  Scope& scope = scopes_.emplace_back();
  // The template name serves as both fallback and default, so a template without a "name" key
  // takes it without a problem being reported.
  GameObject* root = BuildNode(doc.json, Where{doc.file, ""}, name, name, nullptr, {&scope, 0});
  if (root) scope.roots.emplace_back(root->Name(), root);
  instanceStack_.clear();
  makeRoot_ = nullptr;
  return holder;
}

void ObjectBuilder::AddAsset(Asset& asset, std::string kind, const Json& fields, Where where) {
  Item& item = items_.emplace_back();
  item.asset = &asset;
  item.typeName = std::move(kind);
  item.where = where;
  // The layer refers to its item by index. Its scope is null because an asset does not belong to
  // any object tree.
  layers_.push_back({items_.size() - 1, &fields, std::move(where), nullptr});
}

GameObject* ObjectBuilder::MakeObject(std::string name, GameObject* parent) {
  if (objectCount_ >= kMaxObjects) {
    // Reports the limit just once: the call after the last allowed object finds the count at
    // 100000, reports, and moves it to 100001, so later calls return null silently.
    if (objectCount_ == kMaxObjects)
      sink_.Report("content", "", Expected("at most " + std::to_string(kMaxObjects) + " objects", "more (are templates instanced too deeply?)"));
    objectCount_ = kMaxObjects + 1;
    return nullptr;
  }
  ++objectCount_;
  // Without a parent the object is a root, and makeRoot_ is set only while BuildScene or
  // BuildTemplate runs.
  return parent ? parent->AddChild(std::move(name)) : makeRoot_(std::move(name));
}

std::string ObjectBuilder::ReadName(const Json& node, const Where& parent, const std::string& fallback,
                                    const std::string& defaultName) {
  auto it = node.find("name");
  if (it == node.end()) {
    // A missing name may take the default quietly, but a present and invalid one is reported below
    // and replaced by the fallback, so the node is still built and its other mistakes are found
    // too.
    if (!defaultName.empty()) return defaultName;
    Report(parent.Child(fallback), Expected("a \"name\"", "none"));
    return fallback;
  }
  if (!it->is_string() || !ValidName(it->get_ref<const std::string&>())) {
    Report(parent.Child(fallback).Key("name"), Expected("a name without '/' or '#'", Describe(*it)));
    return fallback;
  }
  return it->get<std::string>();
}

void ObjectBuilder::CheckKeys(const Json& node, const Where& where, const std::vector<std::string>& allowed) {
  for (auto it = node.begin(); it != node.end(); ++it) {
    if (std::find(allowed.begin(), allowed.end(), it.key()) != allowed.end()) continue;
    Report(where.Key(it.key()), Expected("one of the keys " + ListNames(allowed, allowed.size()), Quoted(it.key())) +
                                    DidYouMean(it.key(), allowed));
  }
}

GameObject* ObjectBuilder::BuildNode(const Json& node, const Where& parent, const std::string& fallback,
                                     const std::string& defaultName, GameObject* parentObject, const Frame& frame) {
  // Tested before anything is made. Children and nested instances both add one to the depth, so
  // this bounds the recursion however the two are mixed; depths 0 to 64 pass.
  if (frame.depth > kMaxDepth) {
    Report(parent.Child(fallback), Expected("at most " + std::to_string(kMaxDepth) + " levels of children and instances", "more"));
    return nullptr;
  }
  if (!node.is_object()) {
    Report(parent.Child(fallback), Expected("an object", Describe(node)));
    return nullptr;
  }
  if (node.contains("instance")) return BuildInstance(node, parent, fallback, defaultName, parentObject, frame);

  std::string name = ReadName(node, parent, fallback, defaultName);
  Where where = parent.Child(name);
  CheckKeys(node, where, kObjectKeys);
  GameObject* object = MakeObject(name, parentObject);
  if (!object) return nullptr;
  ApplyObjectKeys(*object, node, where);
  BuildComponents(*object, node, where, frame);
  BuildChildren(*object, node, where, frame);
  return object;
}

GameObject* ObjectBuilder::BuildInstance(const Json& node, const Where& parent, const std::string& fallback,
                                         const std::string& defaultName, GameObject* parentObject, const Frame& frame) {
  const Json& instance = *node.find("instance");
  if (!instance.is_string() || instance.get_ref<const std::string&>().empty()) {
    Report(parent.Child(fallback).Key("instance"), Expected("a template name", Describe(instance)));
    return nullptr;
  }
  const std::string& templ = instance.get_ref<const std::string&>();
  // The node's own "name" wins, then the default from the caller, then the template's name. So
  // {"instance": "Enemy"} in a scene is called "Enemy", but as the root of the template "Boss" it
  // is called "Boss".
  std::string name = node.contains("name") || defaultName.empty() ? ReadName(node, parent, fallback, templ) : defaultName;
  Where where = parent.Child(name);
  CheckKeys(node, where, kInstanceKeys);

  auto doc = content_.templateDocuments.find(templ);
  if (doc == content_.templateDocuments.end()) {
    std::vector<std::string> names;
    for (auto& [n, d] : content_.templateDocuments) names.push_back(n);
    Report(where.Key("instance"), Expected("a template name (" + ListNames(names) + ")", Quoted(templ)) + DidYouMean(templ, names));
    return nullptr;
  }
  // Only templates still being built are on the stack, so using one template twice side by side is
  // allowed; only nesting it in itself is a cycle.
  auto cycleStart = std::find(instanceStack_.begin(), instanceStack_.end(), templ);
  if (cycleStart != instanceStack_.end()) {
    std::string cycle;
    for (auto it = cycleStart; it != instanceStack_.end(); ++it) cycle += *it + " -> ";
    Report(where.Key("instance"), Expected("a template that does not contain itself", "the cycle " + cycle + templ));
    return nullptr;
  }

  // The template's own objects, with paths in the template's own terms.
  instanceStack_.push_back(templ);
  Scope& inner = scopes_.emplace_back();
  const ContentSet::Document& templDoc = *doc->second;
  // Passing parentObject through attaches the template's root directly where the instance stands,
  // with no wrapper object between. The extra depth level counts the instance itself.
  GameObject* root = BuildNode(templDoc.json, Where{templDoc.file, ""}, templ, templ, parentObject, {&inner, frame.depth + 1});
  instanceStack_.pop_back();
  if (!root) return nullptr;
  // Registered before the rename below, so paths inside the template file keep working with the
  // name the template gave its root, whatever this instance is called.
  inner.roots.emplace_back(root->Name(), root);

  // Then what this file says about the instance.
  if (root->Name() != name) root->SetName(name);
  // The helpers a plain object uses now run again on the finished root with the outer frame.
  // Absent keys keep the template's values, while components and children listed here are added to
  // those already present.
  ApplyObjectKeys(*root, node, where);
  BuildComponents(*root, node, where, frame);
  BuildChildren(*root, node, where, frame);
  // Comes last so that overrides can also reach the components and children added just above.
  ApplyOverrides(*root, node, where, frame);
  return root;
}

void ObjectBuilder::ApplyObjectKeys(GameObject& object, const Json& node, const Where& where) {
  ReadContext ctx{sink_, content_, nullptr};
  if (auto it = node.find("layer"); it != node.end()) {
    std::string problem;
    if (int layer = ReadLayer(*it, content_, problem); layer >= 0)
      object.SetLayer(layer);
    else
      Report(where.Key("layer"), problem);
  }
  if (auto it = node.find("active"); it != node.end()) {
    // Starts from the current state, so a read that assigns nothing puts the same value back;
    // position and scale do likewise.
    bool active = object.ActiveSelf();
    ValueReader(*it, where.Key("active"), ctx).Visit(FieldInfo{"active"}, active);
    object.SetActive(active);
  }
  Transform& t = object.transform();
  if (auto it = node.find("position"); it != node.end()) {
    Vec3 p = t.LocalPosition();
    ValueReader(*it, where.Key("position"), ctx).Visit(FieldInfo{"position"}, p);
    t.SetLocalPosition(p);
  }
  if (auto it = node.find("rotation"); it != node.end()) {
    // Rotation has no current value in degrees to start from, so it starts at zero and is set only
    // if the read reported nothing. Otherwise a bad value would reset the template's rotation.
    // Reports() also counts repeats, so this holds for the second instance with the same mistake.
    Vec3 degrees(0.0f);
    size_t before = sink_.Reports();
    ValueReader(*it, where.Key("rotation"), ctx).Visit(FieldInfo{"rotation"}, degrees);
    if (sink_.Reports() == before) t.SetLocalRotation(EulerToQuat(degrees));
  }
  if (auto it = node.find("scale"); it != node.end()) {
    Vec3 s = t.LocalScale();
    ValueReader(*it, where.Key("scale"), ctx).Visit(FieldInfo{"scale"}, s);
    t.SetLocalScale(s);
  }
}

void ObjectBuilder::BuildComponents(GameObject& object, const Json& node, const Where& where, const Frame& frame) {
  auto list = node.find("components");
  if (list == node.end()) return;
  Where at = where.Key("components");
  if (!list->is_array()) return Report(at, Expected("a list of components [{\"Type\": {fields}}]", Describe(*list)));
  for (size_t i = 0; i < list->size(); ++i) {
    const Json& entry = (*list)[i];
    // Each entry must have exactly one key, which is the component type; {"Mover": {}, "Health":
    // {}} is reported and skipped, and the loop goes on.
    if (!entry.is_object() || entry.size() != 1) {
      Report(at.Index(i), Expected("one component {\"Type\": {fields}}", Describe(entry)));
      continue;
    }
    const std::string& type = entry.begin().key();
    const Json& fields = entry.begin().value();
    Where cw = where.OfComponent(type);
    std::unique_ptr<Component> made = ComponentRegistry::Create(type);
    if (!made) {
      Report(cw, Expected("a registered component type", Quoted(type)) + DidYouMean(type, ComponentRegistry::Names()));
      continue;
    }
    // Ownership passes to the object; the raw pointer is kept for the item and as the key in
    // itemOf_, where ApplyOverrides looks it up.
    Component* component = object.AddComponent(std::move(made));
    Item& item = items_.emplace_back();
    item.component = component;
    item.typeName = component->TypeName();
    item.where = cw;
    itemOf_[component] = items_.size() - 1;
    // The item exists even when its fields are malformed, so its required references are still
    // checked later.
    if (fields.is_object())
      layers_.push_back({items_.size() - 1, &fields, cw, frame.scope});
    else
      Report(cw, Expected("an object of fields ({} for none)", Describe(fields)));
  }
}

void ObjectBuilder::BuildChildren(GameObject& object, const Json& node, const Where& where, const Frame& frame) {
  auto list = node.find("children");
  if (list == node.end()) return;
  if (!list->is_array()) return Report(where.Key("children"), Expected("a list of objects", Describe(*list)));
  for (size_t i = 0; i < list->size(); ++i)
    BuildNode((*list)[i], where, "children[" + std::to_string(i) + "]", "", &object, {frame.scope, frame.depth + 1});
}

void ObjectBuilder::ApplyOverrides(GameObject& root, const Json& node, const Where& where, const Frame& frame) {
  auto overrides = node.find("overrides");
  if (overrides == node.end()) return;
  Where at = where.Key("overrides");
  if (!overrides->is_object())
    return Report(at, Expected("an object {\"Child/Path\": {\"Component\": {fields}}}", Describe(*overrides)));
  for (auto entry = overrides->begin(); entry != overrides->end(); ++entry) {
    Where pw = at.Bracket(entry.key());
    std::string error;
    GameObject* target = Scope::FindBelow(root, entry.key(), error);
    if (!target) {
      Report(pw, Expected("a path inside the instance (\".\" for the instance itself)", Quoted(entry.key()) + ": " + error));
      continue;
    }
    const Json& components = entry.value();
    if (!components.is_object()) {
      Report(pw, Expected("an object {\"Component\": {fields}}", Describe(components)));
      continue;
    }
    for (auto c = components.begin(); c != components.end(); ++c) {
      Where cw = pw.OfComponent(c.key());
      Component* component = nullptr;
      // Stops at the first component whose type name matches, so with two of one type the override
      // goes to the earlier one.
      for (size_t i = 0; i < target->ComponentCount() && !component; ++i)
        if (c.key() == target->ComponentAt(i)->TypeName()) component = target->ComponentAt(i);
      auto item = component ? itemOf_.find(component) : itemOf_.end();
      // Also true for a component this builder did not create: it has no item, so it is reported
      // like a missing one.
      if (item == itemOf_.end()) {
        std::vector<std::string> has = ComponentNames(*target);
        Report(cw, Expected("a component of " + Quoted(target->Name()) + " (" + ListNames(has) + ")", Quoted(c.key())) +
                       DidYouMean(c.key(), has));
        continue;
      }
      if (!c.value().is_object()) {
        Report(cw, Expected("an object of fields", Describe(c.value())));
        continue;
      }
      // Queued behind the template's own layers for the same item: if the template sets speed to 2
      // and the override to 5, ApplyFields sets 2, then 5. The outer scope makes references in the
      // override resolve from this file's objects.
      layers_.push_back({item->second, &c.value(), cw, frame.scope});
    }
  }
}

// ---- fields ------------------------------------------------------------------------------

void ObjectBuilder::ApplyFields() {
  for (const FieldLayer& layer : layers_) {
    Item& item = items_[layer.item];
    size_t before = sink_.Reports();
    if (item.component) {
      // "enabled" belongs to the component itself and is handled apart from its declared fields,
      // so it is also passed to ReportUnknownKeys below as an accepted key.
      if (auto enabled = layer.fields->find("enabled"); enabled != layer.fields->end()) {
        if (enabled->is_boolean())
          item.component->SetEnabled(enabled->get<bool>());
        else
          Report(layer.where.Key("enabled"), Expected("true or false", Describe(*enabled)));
      }
    }
    ReadContext ctx{sink_, content_, layer.scope, &item.slotWriters, &item.reportedSlots};
    ObjectReader reader(*layer.fields, layer.where, ctx);
    item.VisitFields(reader);
    if (item.component)
      reader.ReportUnknownKeys(item.typeName, {"enabled"});
    else
      reader.ReportUnknownKeys(item.typeName);
    // Later layers replace earlier entries, so FieldWhere points at the place that had the last
    // word on a field.
    for (auto& [field, where] : reader.FieldsRead()) item.fieldWriters.insert_or_assign(field, where);
    if (sink_.Reports() > before) item.hadProblems = true;
  }
  layers_.clear();
  // Runs after all layers are set, because an override may fill a reference that the template left
  // empty.
  for (Item& item : items_) CheckRequiredRefs(item);
}

void ObjectBuilder::CheckRequiredRefs(Item& item) {
  size_t before = sink_.Reports();
  RequiredRefCheck check(item.where, false, item, sink_);
  item.VisitFields(check);
  if (sink_.Reports() > before) item.hadProblems = true;
}

}  // namespace lf
