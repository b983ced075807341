#pragma once
// Finding the damage receiver of a hit shape's object, at run time and in the content checks.
// Content is expected to give every solid shape on a damage layer a receiver; a shape without
// one takes no damage and is logged once per object name, so a content slip never stops a run.
#include <string_view>

#include "engine/scene/LayerMask.h"

namespace lf {

class Component;
class GameObject;
class IHitbox;
class RuleReport;

// The receiver among the object's components, or null. A short walk over a few components:
// called on hits only, never per frame.
IHitbox* FindHitbox(const GameObject& object);

// Passes `damage` to the object's receiver; false (and a warning, once per object name) when
// it has none.
bool DealDamage(const GameObject& object, int damage);

// For the content rules of the components that hand bullets their damage layers (the guns):
// every solid collision shape on one of `damageLayers`, in every template and in the tree of
// `gun`'s own object, must carry a receiver on its object. Each offending shape is reported
// once per load, at `field` of the first gun whose rule finds it. Trigger volumes are left
// out: bullets' rays and explosions do not see them.
void CheckDamageReceivers(LayerMask damageLayers, const Component& gun, std::string_view field, RuleReport& report);

}  // namespace lf
