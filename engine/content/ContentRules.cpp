#include "engine/content/ContentRules.h"

namespace lf {

void RuleReport::Problem(std::string_view field, std::string message) {
  Where where = where_(field);
  sink_.Report(where.file, where.path, std::move(message));
}

std::vector<ContentRules::ComponentRule>& ContentRules::ComponentRules() {
  static std::vector<ComponentRule> rules;
  return rules;
}

std::vector<ContentRules::AssetRule>& ContentRules::AssetRules() {
  static std::vector<AssetRule> rules;
  return rules;
}

void ContentRules::AddComponentRule(ComponentRule rule) { ComponentRules().push_back(std::move(rule)); }

void ContentRules::AddAssetRule(AssetRule rule) { AssetRules().push_back(std::move(rule)); }

void ContentRules::Check(const Component& component, RuleReport& report) {
  for (const ComponentRule& rule : ComponentRules()) rule(component, report);
}

void ContentRules::Check(const Asset& asset, RuleReport& report) {
  for (const AssetRule& rule : AssetRules()) rule(asset, report);
}

}  // namespace lf
