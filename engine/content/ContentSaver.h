#pragma once
// ContentSaver: writes objects back in the content format, for the editor. Every object,
// component and field is written out in full (template instances too), so loading what was
// saved gives the same objects: names, layers, active flags, poses, components in order with
// their enabled flags and field values, references as paths.
#include <string>

#include "engine/content/ContentSet.h"
#include "engine/content/Json.h"
#include "engine/scene/Scene.h"

namespace lf {

// A scene file {"objects": [...]} of what is in `scene` now (objects waiting to be destroyed
// are left out). References to objects outside the scene are written as null.
Json SaveScene(const Scene& scene, const ContentSet& content);
// A template file of a dormant tree; references are written from its root.
Json SaveTemplate(const GameObject& root, const ContentSet& content);
// Writes `json` to `path` through a temporary file and a rename, so a failed write never
// leaves half a file behind. False, with `error`, when it cannot.
bool WriteContentFile(const Json& json, const std::string& path, std::string* error);

}  // namespace lf
