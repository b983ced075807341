/*
 * Turns live objects into content JSON and puts JSON on disk. SaveScene and SaveTemplate choose
 * the starting objects and the rule for which referenced targets count as inside what is saved;
 * that rule travels in a WriteContext through the recursive WriteObject to the ObjectWriter that
 * visits a component's fields. Object settings that equal their defaults, such as layer 0 or unit
 * scale, are left out. WriteContentFile stands apart and takes whatever JSON it is given.
 */
#include "engine/content/ContentSaver.h"

#include <cmath>
#include <cstdio>
#include <fstream>

#include "engine/content/FieldWriter.h"
#include "engine/math/MathUtil.h"

namespace lf {
namespace {

// Euler degrees as a designer would write them: in (-180, 180], without float noise
// (89.99999 becomes 90).
Json DegreesJson(float degrees) {
  double d = std::round(double(degrees) * 1e4) / 1e4;
  if (d > 180.0) d -= 360.0;
  // Negative zero compares equal to 0.0, so this drops its sign: -0.00001 rounds to -0.0 and would
  // be written that way.
  if (d == 0.0) d = 0.0;
  return d;
}

Json WriteObject(const GameObject& object, const ContentSet& content, const WriteContext& ctx) {
  Json json = Json::object();
  json["name"] = object.Name();
  if (object.Layer() != 0) json["layer"] = LayerJson(object.Layer(), content);
  if (!object.ActiveSelf()) json["active"] = false;

  const Transform& t = object.transform();
  Vec3 p = t.LocalPosition();
  if (p != Vec3(0.0f)) json["position"] = Json::array({FloatJson(p.x), FloatJson(p.y), FloatJson(p.z)});
  Vec3 e = QuatToEuler(t.LocalRotation());
  Json rotation = Json::array({DegreesJson(e.x), DegreesJson(e.y), DegreesJson(e.z)});
  // Compared after rounding, so a tilt of 0.00001 degrees counts as none.
  if (rotation != Json::array({0.0, 0.0, 0.0})) json["rotation"] = rotation;
  Vec3 s = t.LocalScale();
  if (s != Vec3(1.0f)) json["scale"] = Json::array({FloatJson(s.x), FloatJson(s.y), FloatJson(s.z)});

  if (object.ComponentCount() > 0) {
    // This reference stays good because nothing else is added to `json` until the loop is done.
    Json& components = json["components"] = Json::array();
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
      Component* c = object.ComponentAt(i);
      Json fields = Json::object();
      if (!c->Enabled()) fields["enabled"] = false;
      ObjectWriter writer(ctx);
      c->VisitFields(writer);
      Json written = writer.Take();
      // A declared field called "enabled" would overwrite the flag set above, so that name is
      // reserved.
      for (auto& [key, value] : written.items()) fields[key] = std::move(value);
      components.push_back(Json::object({{c->TypeName(), std::move(fields)}}));
    }
  }
  if (object.ChildCount() > 0) {
    Json& children = json["children"] = Json::array();
    for (size_t i = 0; i < object.ChildCount(); ++i)
      if (!object.Child(i)->IsDestroyPending()) children.push_back(WriteObject(*object.Child(i), content, ctx));
    // When all children are waiting to be destroyed, the key goes too, as if there were none.
    if (children.empty()) json.erase("children");
  }
  return json;
}

// Paths of references: an object's path, a component's as "path#Type"; nothing when `inside`
// says the target is not part of what is saved.
template <class Inside>
std::optional<std::string> PathOf(const Object& target, Inside inside) {
  if (auto* object = dynamic_cast<const GameObject*>(&target))
    return inside(*object) ? std::optional(object->Path()) : std::nullopt;
  // A component is inside when the object that owns it is.
  if (auto* component = dynamic_cast<const Component*>(&target))
    if (inside(component->gameObject())) return component->gameObject().Path() + "#" + component->TypeName();
  return std::nullopt;
}

}  // namespace

Json SaveScene(const Scene& scene, const ContentSet& content) {
  WriteContext ctx{content, [&scene](const Object& target) {
                     return PathOf(target, [&scene](const GameObject& o) { return o.GetScene() == &scene && !o.IsDestroyPending(); });
                   }};
  Json objects = Json::array();
  for (size_t i = 0; i < scene.RootCount(); ++i)
    if (!scene.Root(i)->IsDestroyPending()) objects.push_back(WriteObject(*scene.Root(i), content, ctx));
  return Json::object({{"objects", std::move(objects)}});
}

Json SaveTemplate(const GameObject& root, const ContentSet& content) {
  WriteContext ctx{content, [&root](const Object& target) {
                     return PathOf(target, [&root](const GameObject& o) { return &o == &root || o.IsChildOf(&root); });
                   }};
  return WriteObject(root, content, ctx);
}

bool WriteContentFile(const Json& json, const std::string& path, std::string* error) {
  // Beside the target, so the rename stays within one folder.
  std::string temporary = path + ".tmp";
  {
    // The inner block closes the stream before the rename.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    // Invalid UTF-8 is replaced here; the default handler would throw.
    out << json.dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
    // Pushes out buffered text so that a late write error shows in the test below.
    out.flush();
    if (!out) {
      if (error) *error = "cannot write " + temporary;
      std::remove(temporary.c_str());
      return false;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    if (error) *error = "cannot replace " + path;
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace lf
