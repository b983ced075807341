/*
 * Finds the component that takes damage for a hit object, passes damage to it, and checks content
 * for solid shapes that lack one. FindHitbox is the lookup behind both paths, so the content check
 * and the game agree on what counts as a receiver. Each path remembers what it has reported: the
 * check by object id, a hit by object name.
 */
#include "game/combat/DamageReceivers.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/ContentRules.h"
#include "engine/content/ContentSet.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "game/combat/IHitbox.h"

namespace lf {
namespace {

std::string LayerName(const ContentSet& content, int layer) {
  if (layer >= 0 && layer < static_cast<int>(content.layerNames.size()) && !content.layerNames[layer].empty())
    return content.layerNames[layer];
  return std::to_string(layer);
}

bool HasSolidShape(const GameObject& object) {
  for (size_t i = 0; i < object.ComponentCount(); ++i)
    if (auto* c = dynamic_cast<const Collider*>(object.ComponentAt(i)); c && !c->isTrigger) return true;
  return false;
}

// Checking the same templates from every gun would report a shape once per gun; object ids are
// never reused, so a fresh load is checked afresh.
bool FirstReport(ObjectId id) {
  // The set is static and shared by all guns' checks; the generation is part of the key because an
  // index alone could come round again for another object.
  static std::set<std::pair<uint32_t, uint32_t>> reported;
  return reported.emplace(id.index, id.generation).second;
}

// Paths start at a template's root, which carries the template's name.
void CheckTree(const GameObject& object, LayerMask damageLayers, std::string_view field, RuleReport& report) {
  // FirstReport must stay last: asking it records the id, so only an object that has failed the
  // other tests is marked as reported.
  if (damageLayers.Contains(object.Layer()) && HasSolidShape(object) && !FindHitbox(object) && FirstReport(object.Id()))
    report.Problem(field, "expected a damage receiver on every solid shape on a damage layer, found \"" +
                              object.Path() + "\" on layer " + LayerName(report.Content(), object.Layer()) +
                              " without one");
  for (size_t i = 0; i < object.ChildCount(); ++i) CheckTree(*object.Child(i), damageLayers, field, report);
}

const GameObject& RootOf(const GameObject& object) {
  const GameObject* o = &object;
  while (o->Parent()) o = o->Parent();
  return *o;
}

}  // namespace

IHitbox* FindHitbox(const GameObject& object) {
  for (size_t i = 0; i < object.ComponentCount(); ++i)
    if (auto* hitbox = dynamic_cast<IHitbox*>(object.ComponentAt(i))) return hitbox;
  return nullptr;
}

bool DealDamage(const GameObject& object, int damage) {
  if (IHitbox* hitbox = FindHitbox(object)) {
    hitbox->TakeDamage(damage);
    return true;
  }
  // Names, not objects: every copy of a broken template would otherwise log again. Once a run.
  struct Logged {
    std::set<std::string, std::less<>> names;
  };
  // The insert succeeds only for a name not yet in the set, so the test and the record are one
  // step.
  if (Runtime::Service<Logged>().names.insert(object.Name()).second)
    Log::Warning("DamageReceivers: \"%s\" was hit on damage layer %d but has no damage receiver; it takes no damage",
                 object.Path().c_str(), object.Layer());
  return false;
}

void CheckDamageReceivers(LayerMask damageLayers, const Component& gun, std::string_view field, RuleReport& report) {
  const ContentSet& content = report.Content();
  bool ownTreeIsTemplate = false;
  const GameObject& ownRoot = RootOf(gun.gameObject());
  for (const auto& [name, root] : content.templates) {
    CheckTree(*root, damageLayers, field, report);
    ownTreeIsTemplate = ownTreeIsTemplate || root.get() == &ownRoot;
  }
  // A gun that sits in a template has had its tree walked in the loop; one placed elsewhere, such
  // as in a scene, gets its own walk here.
  if (!ownTreeIsTemplate) CheckTree(ownRoot, damageLayers, field, report);
}

}  // namespace lf
