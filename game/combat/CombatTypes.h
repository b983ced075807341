#pragma once
// Registers the combat component types and the data rules they rely on, and the checks that
// the components handing bullets out (the guns) add to their own rules.
#include <string>
#include <string_view>

#include "engine/content/ContentRules.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/GameObject.h"

namespace lf {

void RegisterCombatTypes();

// `ref` (a gun's bullet template) must name a template whose root carries a T: a
// BulletController, or one of its kinds when the gun needs that kind. An empty reference is
// left to the field check.
template <class T>
void CheckBulletTemplate(const TemplateRef& ref, std::string_view field, RuleReport& r) {
  const GameObject* templ = ref.Get();
  if (templ && !templ->GetComponent<T>())
    r.Problem(field, "expected a bullet template with a " + std::string(T::kTypeName) + " on its root, found \"" +
                         ref.name + "\" without one");
}

}  // namespace lf
