#include "engine/content/ContentRules.h"

#include <algorithm>

namespace lf {

void RuleReport::Problem(std::string_view field, std::string message) {
  Where where = where_(field);
  sink_.Report(where.file, where.path, std::move(message));
}

namespace {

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

void ContentRules::Check(const Component& component, RuleReport& report) {
  for (const Keyed<ComponentRule>& k : ComponentRules()) k.rule(component, report);
}

void ContentRules::Check(const Asset& asset, RuleReport& report) {
  for (const Keyed<AssetRule>& k : AssetRules()) k.rule(asset, report);
}

}  // namespace lf
