#pragma once
// FieldTargets: what the editor offers for a reference or an asset field, and how it names
// what a field holds. References point into the live scene; asset fields name an asset of
// their kind from the loaded content (templates included, kind "template").
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentSet.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Scene.h"

namespace lf {

// "(none)" for an empty reference, "(missing)" for a target destroyed since, else the
// target's path: "Road/Chunk 7" for an object, "Road#ChunkManager" for a component.
std::string RefLabel(ObjectId id);

// Every object or component of `scene` the field accepts, depth first in scene order;
// objects about to be destroyed are left out.
std::vector<Object*> RefCandidates(const Scene& scene, const RefAccess& field);

// The names a field of asset kind `kind` may take, in name order.
std::vector<std::string> AssetNames(const ContentSet& content, std::string_view kind);

// Points `ref` at the asset of its kind called `name`; an empty name clears it. False (and
// `ref` untouched) when content has no such asset.
bool AssignAsset(AssetRefBase& ref, const ContentSet& content, std::string_view name);

}  // namespace lf
