/*
 * Keeps two process-wide tables from name to factory, one for components and one for assets. Add
 * fills a table; Create looks the name up and runs its factory, so each call hands the caller
 * whatever that factory builds. A type must be added before content that names it is loaded, and
 * nothing here locks the tables.
 */
#include "engine/scene/ComponentRegistry.h"

#include "engine/scene/Asset.h"

namespace lf {
namespace {

std::map<std::string, ComponentRegistry::Factory, std::less<>>& Components() {
  // Built on the first call, so a registration made during static initialisation still finds a
  // constructed table.
  static std::map<std::string, ComponentRegistry::Factory, std::less<>> table;
  return table;
}

std::map<std::string, AssetTypeRegistry::Factory, std::less<>>& AssetKinds() {
  static std::map<std::string, AssetTypeRegistry::Factory, std::less<>> table;
  return table;
}

template <class Table>
std::vector<std::string> KeysOf(const Table& table) {
  std::vector<std::string> names;
  // The map is ordered, so the names come out sorted, not in registration order.
  for (auto& [name, factory] : table) names.push_back(name);
  return names;
}

}  // namespace

// Adding a name again replaces its earlier factory.
void ComponentRegistry::Add(std::string name, Factory factory) { Components()[std::move(name)] = std::move(factory); }

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
  auto it = Components().find(name);
  return it == Components().end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(std::string_view name) { return Components().find(name) != Components().end(); }

std::vector<std::string> ComponentRegistry::Names() { return KeysOf(Components()); }

void AssetTypeRegistry::Add(std::string kind, Factory factory) { AssetKinds()[std::move(kind)] = std::move(factory); }

std::unique_ptr<Asset> AssetTypeRegistry::Create(std::string_view kind) {
  auto it = AssetKinds().find(kind);
  return it == AssetKinds().end() ? nullptr : it->second();
}

bool AssetTypeRegistry::Has(std::string_view kind) { return AssetKinds().find(kind) != AssetKinds().end(); }

std::vector<std::string> AssetTypeRegistry::Kinds() { return KeysOf(AssetKinds()); }

}  // namespace lf
