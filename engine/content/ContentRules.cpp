/*
 * Keeps one program-wide list of rules each for components, assets and scenes, and runs them
 * during a content load. Registration goes through AddOnce; a check then calls the rules of its
 * list in the order they were added. Rules hand their findings to a report object, which works out
 * the file and path and passes the problem to the sink.
 */
#include "engine/content/ContentRules.h"

#include <algorithm>

namespace lf {

// `where_` is called only when a problem is reported, so whatever it captured must live as long as
// the report.
void RuleReport::Problem(std::string_view field, std::string message) {
  Where where = where_(field);
  sink_.Report(where.file, where.path, std::move(message));
}

namespace {

void AddInCreationOrder(const GameObject& object, std::vector<const Component*>& order) {
  for (size_t i = 0; i < object.ComponentCount(); ++i) order.push_back(object.ComponentAt(i));
  for (size_t i = 0; i < object.ChildCount(); ++i) AddInCreationOrder(*object.Child(i), order);
}

}  // namespace

// Stores bare component pointers and a view of the file name, so the object trees and that string
// must outlive the report.
SceneRuleReport::SceneRuleReport(ProblemSink& sink, const ContentSet& content, std::string_view sceneFile,
                                 const std::vector<const GameObject*>& roots)
    : sink_(sink), content_(content), sceneFile_(sceneFile) {
  for (const GameObject* root : roots) AddInCreationOrder(*root, order_);
}

std::string SceneRuleReport::PathOf(const Component& component) {
  std::vector<const GameObject*> chain;
  // Climbs from the object to its root, so the names are joined in reverse: Enemy, Start 1, Road
  // becomes "Road/Start 1/Enemy".
  for (const GameObject* o = &component.gameObject(); o; o = o->Parent()) chain.push_back(o);
  Where where;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) where = where.Child((*it)->Name());
  return where.OfComponent(component.TypeName()).path;
}

void SceneRuleReport::Problem(const Component& at, std::string message) {
  sink_.Report(sceneFile_, PathOf(at), std::move(message));
}

namespace {

// The first rule under a key stays; a later one with an equal key is dropped.
template <class Keyed, class Key, class Rule>
void AddOnce(std::vector<Keyed>& list, const Key& key, Rule rule) {
  auto same = [&key](const Keyed& k) { return k.key == key; };
  if (std::none_of(list.begin(), list.end(), same)) list.push_back({key, std::move(rule)});
}

}  // namespace

std::vector<ContentRules::Keyed<ContentRules::ComponentRule>>& ContentRules::ComponentRules() {
  static std::vector<Keyed<ComponentRule>> rules;
  return rules;
}

std::vector<ContentRules::Keyed<ContentRules::AssetRule>>& ContentRules::AssetRules() {
  static std::vector<Keyed<AssetRule>> rules;
  return rules;
}

void ContentRules::AddComponentRule(const RuleKey& key, ComponentRule rule) {
  AddOnce(ComponentRules(), key, std::move(rule));
}

void ContentRules::AddAssetRule(const RuleKey& key, AssetRule rule) { AddOnce(AssetRules(), key, std::move(rule)); }

std::vector<ContentRules::Keyed<ContentRules::SceneRule>>& ContentRules::SceneRules() {
  static std::vector<Keyed<SceneRule>> rules;
  return rules;
}

void ContentRules::AddSceneRule(const RuleKey& key, SceneRule rule) { AddOnce(SceneRules(), key, std::move(rule)); }

void ContentRules::CheckScene(SceneRuleReport& report) {
  // A rule must not register another scene rule while it runs: the list could reallocate under
  // this loop.
  for (const Keyed<SceneRule>& k : SceneRules()) k.rule(report);
}

void ContentRules::Check(const Component& component, RuleReport& report) {
  for (const Keyed<ComponentRule>& k : ComponentRules()) k.rule(component, report);
}

void ContentRules::Check(const Asset& asset, RuleReport& report) {
  for (const Keyed<AssetRule>& k : AssetRules()) k.rule(asset, report);
}

}  // namespace lf
