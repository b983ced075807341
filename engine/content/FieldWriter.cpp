/*
 * Turns field values into JSON one visit at a time, each visit replacing the writer's single
 * value, which Take then moves out. Lists and records recurse: a list gives each element a fresh
 * ValueWriter, while a record goes through an ObjectWriter, which makes a ValueWriter per field.
 * References and assets that cannot be named come out as null.
 */
#include "engine/content/FieldWriter.h"

#include <cmath>

#include "engine/math/FloatChars.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace lf {

Json FloatJson(float value) {
  if (!std::isfinite(value)) return nullptr;  // reads back as a problem, never as a wrong number
  if (value == 0.0f) value = 0.0f;            // no "-0.0" in files
  char text[32];
  auto end = ToChars(text, text + sizeof text, value).ptr;
  // Parsing the short text as a double keeps the file short: 0.1f becomes 0.1, where widening it
  // directly would store 0.10000000149011612.
  double shortest = 0.0;
  FromChars(text, end, shortest);
  return shortest;
}

Json LayerJson(int layer, const ContentSet& content) {
  const auto& names = content.layerNames;
  // The cast turns a negative layer into a huge index, so it fails the bounds test and is written
  // as a number.
  if (size_t(layer) < names.size() && !names[size_t(layer)].empty()) return names[size_t(layer)];
  return layer;  // an unnamed layer keeps its number
}

void ValueWriter::Visit(const FieldInfo&, bool& v) { value_ = v; }
void ValueWriter::Visit(const FieldInfo&, int& v) { value_ = v; }
void ValueWriter::Visit(const FieldInfo&, float& v) { value_ = FloatJson(v); }
void ValueWriter::Visit(const FieldInfo&, std::string& v) { value_ = v; }
void ValueWriter::Visit(const FieldInfo&, Vec2& v) { value_ = Json::array({FloatJson(v.x), FloatJson(v.y)}); }
void ValueWriter::Visit(const FieldInfo&, Vec3& v) { value_ = Json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z)}); }
void ValueWriter::Visit(const FieldInfo&, Vec4& v) {
  value_ = Json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z), FloatJson(v.w)});
}

void ValueWriter::Visit(const FieldInfo&, LayerMask& v) {
  // Starting from an array makes an empty mask come out as [] rather than null.
  value_ = Json::array();
  for (int layer = 0; layer < kLayerCount; ++layer)
    if (v.Contains(layer)) value_.push_back(LayerJson(layer, ctx_.content));
}

void ValueWriter::Visit(const FieldInfo&, EnumAccess v) {
  if (*v.value >= 0 && size_t(*v.value) < v.names.size())
    value_ = v.names[*v.value];
  else
    value_ = *v.value;  // not a declared value: the loader will say so
}

void ValueWriter::Visit(const FieldInfo&, RefAccess v) {
  // Null stays when the id finds no object or pathOf has no path for it.
  value_ = nullptr;
  if (const Object* target = Object::Find(*v.id))
    if (auto path = ctx_.pathOf(*target)) value_ = *path;
}

void ValueWriter::Visit(const FieldInfo&, AssetRefBase& v) {
  value_ = nullptr;
  // The pointer decides first: a name left beside a null pointer is not written.
  if (!v.ptr) return;
  if (!v.name.empty()) {
    value_ = v.name;
    return;
  }
  // Set from code without a name: find it by address.
  if (std::string name = ctx_.content.NameOfKind(v.Kind(), v.ptr); !name.empty()) value_ = name;
}

void ValueWriter::Visit(const FieldInfo& f, ArrayAccess& v) {
  value_ = Json::array();
  for (size_t i = 0; i < v.Size(); ++i) {
    ValueWriter element(ctx_);
    v.VisitElement(i, element, f);
    value_.push_back(element.Take());
  }
}

void ValueWriter::Visit(const FieldInfo&, RecordAccess& v) {
  ObjectWriter fields(ctx_);
  v.VisitFields(fields);
  value_ = fields.Take();
}

}  // namespace lf
