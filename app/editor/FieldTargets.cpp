/*
 * Names what a reference holds, gathers the scene objects and components a reference field
 * accepts, and ties asset fields to loaded content. References are kept as ids and looked up again
 * for each label, so a target that is gone gives a text instead of a stale pointer.
 */
#include "app/editor/FieldTargets.h"

namespace lf {
namespace {

void Collect(GameObject& object, const RefAccess& field, std::vector<Object*>& out) {
  // Leaves out the whole subtree, components and children included.
  if (object.IsDestroyPending()) return;
  if (field.accepts(&object)) out.push_back(&object);
  for (size_t i = 0; i < object.ComponentCount(); ++i)
    if (Component* c = object.ComponentAt(i); field.accepts(c)) out.push_back(c);
  for (size_t i = 0; i < object.ChildCount(); ++i) Collect(*object.Child(i), field, out);
}

}  // namespace

std::string RefLabel(ObjectId id) {
  if (!id) return "(none)";
  Object* target = Object::Find(id);
  if (!target) return "(missing)";
  if (auto* object = dynamic_cast<GameObject*>(target)) return object->Path();
  if (auto* component = dynamic_cast<Component*>(target))
    return component->gameObject().Path() + "#" + component->TypeName();
  return "(unknown)";
}

std::vector<Object*> RefCandidates(const Scene& scene, const RefAccess& field) {
  std::vector<Object*> out;
  for (size_t i = 0; i < scene.RootCount(); ++i) Collect(*scene.Root(i), field, out);
  return out;
}

std::vector<std::string> AssetNames(const ContentSet& content, std::string_view kind) {
  return content.NamesOfKind(kind);
}

bool AssignAsset(AssetRefBase& ref, const ContentSet& content, std::string_view name) {
  if (name.empty()) {
    ref.name.clear();
    ref.ptr = nullptr;
    return true;
  }
  void* target = content.FindOfKind(ref.Kind(), name);
  if (!target) return false;
  // Name and pointer change together, and only after the lookup succeeded, so they cannot
  // disagree.
  ref.name = std::string(name);
  ref.ptr = target;
  return true;
}

}  // namespace lf
