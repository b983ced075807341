#pragma once
// ContentRules: data rules that components and assets add to the content checks, beyond what
// the field types say (levels in ascending order, at least one boss template, a gun firing a
// bullet of the matching kind). A game module registers its rules next to its component
// types, before content loads:
//
//   ContentRules::Add<WeaponUpgradeManager>([](const WeaponUpgradeManager& m, RuleReport& r) {
//     for (size_t i = 1; i < m.upgradeLevels.size(); ++i)
//       if (m.upgradeLevels[i] <= m.upgradeLevels[i - 1])
//         r.Problem("upgradeLevels", "expected ascending levels without repeats, found ...");
//   });
//
// A rule runs on every instance of its type (subclasses included) in the scene and in every
// template, after all fields are set, and only on instances whose own fields had no problem;
// a reference the rule follows may still be empty where its field allows that.
//
// A scene rule sees the scene as a whole, for what no component can see from where it sits:
// the order in which the scene creates its components, which decides who hears whose
// announcements. It runs once per load, on the scene as the file lists it:
//
//   ContentRules::AddSceneRule([](SceneRuleReport& r) {
//     for (const Component* c : r.CreationOrder()) ...
//   });
//
// A rule is known by its type and its function (the lambda's own type, or a function's
// address), so a registration function called twice (a game start and a test, two test suites)
// adds each rule once. Rules told apart only by the values a lambda captures count as one.
#include <cassert>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/content/Problem.h"
#include "engine/content/Where.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace lf {

class ContentSet;

// What a rule reports through: problems land at the field's value in the file when the field
// was set there, else at the component's declaration.
class RuleReport {
 public:
  using FieldWhere = std::function<Where(std::string_view field)>;
  RuleReport(ProblemSink& sink, const ContentSet& content, FieldWhere where)
      : sink_(sink), content_(content), where_(std::move(where)) {}

  // `message` reads "expected ..., found ..."; `field` may be empty for the whole component.
  void Problem(std::string_view field, std::string message);
  const ContentSet& Content() const { return content_; }

 private:
  ProblemSink& sink_;
  const ContentSet& content_;
  FieldWhere where_;
};

// What a scene rule reads and reports through: every component of the scene in creation order
// (an object's components as listed, then its children one after the other, depth first; the
// top-level objects in file order), templates' instances included.
class SceneRuleReport {
 public:
  SceneRuleReport(ProblemSink& sink, const ContentSet& content, std::string_view sceneFile,
                  const std::vector<const GameObject*>& roots);

  const std::vector<const Component*>& CreationOrder() const { return order_; }
  // Where the scene creates `component`, as problems name it: "Road/Start 1/Enemy#EnemyController".
  static std::string PathOf(const Component& component);
  // `message` reads "expected ..., found ..."; it lands at the component's place in the scene.
  void Problem(const Component& at, std::string message);
  const ContentSet& Content() const { return content_; }

 private:
  ProblemSink& sink_;
  const ContentSet& content_;
  std::string_view sceneFile_;
  std::vector<const Component*> order_;
};

class ContentRules {
 public:
  // `rule` is a lambda or a function taking (const T&, RuleReport&).
  template <class T, class Rule>
  static void Add(Rule rule) {
    static_assert(std::is_invocable_v<const Rule&, const T&, RuleReport&>, "a rule takes (const T&, RuleReport&)");
    RuleKey key{typeid(T), typeid(Rule), nullptr};
    if constexpr (std::is_pointer_v<Rule>) {
      assert(rule && "ContentRules::Add: the rule is null");
      key.address = reinterpret_cast<void (*)()>(rule);
    }
    if constexpr (std::is_base_of_v<Component, T>) {
      AddComponentRule(key, [rule](const Component& c, RuleReport& r) {
        if (auto* t = dynamic_cast<const T*>(&c)) rule(*t, r);
      });
    } else {
      static_assert(std::is_base_of_v<Asset, T>, "content rules are for components and assets");
      AddAssetRule(key, [rule](const Asset& a, RuleReport& r) {
        if (auto* t = dynamic_cast<const T*>(&a)) rule(*t, r);
      });
    }
  }

  // `rule` is a lambda or a function taking (SceneRuleReport&).
  template <class Rule>
  static void AddSceneRule(Rule rule) {
    static_assert(std::is_invocable_v<const Rule&, SceneRuleReport&>, "a scene rule takes (SceneRuleReport&)");
    RuleKey key{typeid(SceneRuleReport), typeid(Rule), nullptr};
    if constexpr (std::is_pointer_v<Rule>) {
      assert(rule && "ContentRules::AddSceneRule: the rule is null");
      key.address = reinterpret_cast<void (*)()>(rule);
    }
    AddSceneRule(key, SceneRule(rule));
  }

  static void Check(const Component& component, RuleReport& report);
  static void CheckScene(SceneRuleReport& report);
  static void Check(const Asset& asset, RuleReport& report);

 private:
  struct RuleKey {
    std::type_index checked;
    std::type_index function;
    void (*address)();  // of a plain function; null for a lambda
    bool operator==(const RuleKey&) const = default;
  };
  using ComponentRule = std::function<void(const Component&, RuleReport&)>;
  using AssetRule = std::function<void(const Asset&, RuleReport&)>;
  using SceneRule = std::function<void(SceneRuleReport&)>;
  template <class Rule>
  struct Keyed {
    RuleKey key;
    Rule rule;
  };
  static void AddComponentRule(const RuleKey& key, ComponentRule rule);
  static void AddAssetRule(const RuleKey& key, AssetRule rule);
  static void AddSceneRule(const RuleKey& key, SceneRule rule);
  static std::vector<Keyed<ComponentRule>>& ComponentRules();
  static std::vector<Keyed<AssetRule>>& AssetRules();
  static std::vector<Keyed<SceneRule>>& SceneRules();
};

}  // namespace lf
