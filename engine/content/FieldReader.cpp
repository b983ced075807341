/*
 * Reads content JSON into declared fields through visitors. An ObjectReader looks up a visited
 * field by name and passes the value it finds to a ValueReader, whose overload for the field's
 * type checks and stores it. Lists and records recurse through these same classes, with the Where
 * path growing to match. Problems go to the sink in the shared ReadContext and reading carries on,
 * while reference fields also leave notes there about which slots were written or already
 * reported.
 */
#include "engine/content/FieldReader.h"

#include <algorithm>
#include <cassert>
#include <cfloat>
#include <climits>
#include <cmath>

#include "engine/content/ContentText.h"
#include "engine/scene/GameObject.h"

namespace lf {
namespace {

// Null and "" both clear a reference on purpose, so neither is reported as a bad value.
bool IsUnset(const Json& v) { return v.is_null() || (v.is_string() && v.get_ref<const std::string&>().empty()); }

// A JSON number that fits a float; integers are numbers too.
bool ToFloat(const Json& v, float& out) {
  if (!v.is_number()) return false;
  double d = v.get<double>();
  // The range is tested as a double because casting one beyond a float's range is undefined: 1e39
  // is refused, while 0.1 is merely rounded.
  if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return false;
  out = static_cast<float>(d);
  return true;
}

// Fills a copy and stores it once all items have passed, so a bad last item does not leave the
// first ones changed. With N = 4 and `allowThree`, [1, 0, 0] gets w = 1 rather than the w the
// field had before.
template <int N, class V>
bool ToVector(const Json& v, V& out, bool allowThree = false) {
  if (!v.is_array() || !(v.size() == N || (allowThree && v.size() == 3))) return false;
  V read = out;
  if constexpr (N == 4) read.w = 1.0f;
  for (size_t i = 0; i < v.size(); ++i)
    if (!ToFloat(v[i], read[static_cast<int>(i)])) return false;
  out = read;
  return true;
}

std::vector<std::string> ComponentNames(const GameObject& object) {
  std::vector<std::string> names;
  for (size_t i = 0; i < object.ComponentCount(); ++i) names.emplace_back(object.ComponentAt(i)->TypeName());
  return names;
}

}  // namespace

// A number from 0 to kLayerCount - 1 is taken even when that layer has a name. An empty string
// fails, since LayerIndex refuses it. `problem` is written only on failure.
int ReadLayer(const Json& value, const ContentSet& content, std::string& problem) {
  int layer = -1;
  if (value.is_string())
    layer = content.LayerIndex(value.get_ref<const std::string&>());
  else if (value.is_number_integer() && value.get<int64_t>() >= 0 && value.get<int64_t>() < kLayerCount)
    layer = static_cast<int>(value.get<int64_t>());
  if (layer < 0) {
    std::vector<std::string> names = content.NamedLayers();
    std::string hint = value.is_string() ? DidYouMean(value.get_ref<const std::string&>(), names) : "";
    problem = Expected("a layer name (" + ListNames(names) + ")", Describe(value)) + hint;
  }
  return layer;
}

std::string DescribeExpected(const RefAccess& ref) {
  if (std::string_view(ref.typeName) == "GameObject") return "an object path";
  return std::string("a path to a ") + ref.typeName + " component";
}

std::string DescribeExpected(const AssetRefBase& ref) { return std::string("a ") + ref.Kind() + " name"; }

void ValueReader::Fail(std::string_view expected) { Report(where_, Expected(expected, Describe(value_))); }

void ValueReader::Report(const Where& where, std::string message) {
  ctx_.sink.Report(where.file, where.path, std::move(message));
}

// Slots are known by address, so a note holds only while the field stays where it is in memory.
void ValueReader::NoteReported(const void* slot) {
  if (ctx_.reportedSlots) ctx_.reportedSlots->insert(slot);
}

// When a slot is read more than once, the latest write counts: it cancels an earlier report and
// replaces the place noted before.
void ValueReader::NoteWrite(const void* slot) {
  if (ctx_.reportedSlots) ctx_.reportedSlots->erase(slot);
  if (ctx_.slotWriters) ctx_.slotWriters->insert_or_assign(slot, where_);
}

void ValueReader::Visit(const FieldInfo&, bool& v) {
  if (!value_.is_boolean()) return Fail("true or false");
  v = value_.get<bool>();
}

void ValueReader::Visit(const FieldInfo&, int& v) {
  // The JSON library keeps unsigned and signed integers apart but calls both integers, so unsigned
  // comes first; a huge one could turn negative if read as int64_t. A value such as 2.0 is a float
  // to the library and is refused.
  if (value_.is_number_unsigned()) {
    if (value_.get<uint64_t>() > uint64_t(INT_MAX)) return Fail("a whole number that fits an int");
    v = static_cast<int>(value_.get<uint64_t>());
  } else if (value_.is_number_integer()) {
    int64_t n = value_.get<int64_t>();
    if (n < INT_MIN || n > INT_MAX) return Fail("a whole number that fits an int");
    v = static_cast<int>(n);
  } else {
    Fail("a whole number");
  }
}

void ValueReader::Visit(const FieldInfo&, float& v) {
  if (!ToFloat(value_, v)) Fail(value_.is_number() ? "a number that fits a float" : "a number");
}

void ValueReader::Visit(const FieldInfo&, std::string& v) {
  if (!value_.is_string()) return Fail("a string");
  v = value_.get<std::string>();
}

void ValueReader::Visit(const FieldInfo&, Vec2& v) {
  if (!ToVector<2>(value_, v)) FailVector("a list of 2 numbers [x, y]", 2, 2);
}

void ValueReader::Visit(const FieldInfo&, Vec3& v) {
  if (!ToVector<3>(value_, v)) FailVector("a list of 3 numbers [x, y, z]", 3, 3);
}

void ValueReader::Visit(const FieldInfo&, Vec4& v) {
  if (!ToVector<4>(value_, v, true)) FailVector("a colour, a list of 4 numbers [r, g, b, a] from 0 to 1", 3, 4);
}

// For a Vec3, [1, "x", 3] is reported as a list whose item [1] is "x". A list of the wrong length,
// or a value that is no list, gets the general message.
void ValueReader::FailVector(std::string_view expected, size_t fewest, size_t most) {
  // A list of the right length says which item is not a number.
  if (value_.is_array() && value_.size() >= fewest && value_.size() <= most) {
    float unused = 0.0f;
    for (size_t i = 0; i < value_.size(); ++i)
      if (!ToFloat(value_[i], unused)) return Report(where_, Expected(expected, DescribeListItem(value_, i)));
  }
  Fail(expected);
}

void ValueReader::Visit(const FieldInfo&, LayerMask& v) {
  if (!value_.is_array()) return Fail("a list of layer names");
  // Built aside so one bad entry leaves the field unchanged. The loop still goes on, giving each
  // wrong layer its own report at its own index.
  LayerMask mask;
  bool ok = true;
  for (size_t i = 0; i < value_.size(); ++i) {
    std::string problem;
    int layer = ReadLayer(value_[i], ctx_.content, problem);
    if (layer < 0) {
      Report(where_.Index(i), problem);
      ok = false;
      continue;
    }
    mask = mask | LayerMask::Of(layer);
  }
  if (ok) v = mask;
}

void ValueReader::Visit(const FieldInfo&, EnumAccess v) {
  // The position of a name becomes the stored value, so the names must be in the order of the
  // enum's values, counted from 0.
  std::vector<std::string> names(v.names.begin(), v.names.end());
  if (value_.is_string()) {
    auto it = std::find(names.begin(), names.end(), value_.get_ref<const std::string&>());
    if (it != names.end()) {
      *v.value = static_cast<int>(it - names.begin());
      return;
    }
  }
  std::string hint = value_.is_string() ? DidYouMean(value_.get_ref<const std::string&>(), names) : "";
  // Passing the full count lifts the usual limit of 12, so all choices are listed.
  Report(where_, Expected("one of " + ListNames(names, names.size()), Describe(value_)) + hint);
}

// Splits "Road#ChunkManager" at the first '#' into an object path and a component type. Without a
// type, the object itself is tried first, then its components, of which exactly one must fit. Each
// failure is reported here before null is returned, so the caller adds no message. The scope must
// not be null.
Object* ValueReader::ResolvePath(const RefAccess& ref, const std::string& text) {
  std::string what = DescribeExpected(ref);
  size_t hash = text.find('#');
  // Without a '#', `hash` is npos and substr takes the whole text as the path.
  std::string_view path = std::string_view(text).substr(0, hash);
  std::string_view type = hash == std::string::npos ? std::string_view{} : std::string_view(text).substr(hash + 1);
  if (path.empty() || (hash != std::string::npos && type.empty())) {
    Report(where_, Expected(what + " (\"Road/Chunk 1\" or \"Road#ChunkManager\")", Quoted(text)));
    return nullptr;
  }
  std::string error;
  GameObject* object = ctx_.scope->Find(path, error);
  if (!object) {
    Report(where_, Expected(what, Quoted(text) + ": " + error));
    return nullptr;
  }
  std::vector<std::string> has = ComponentNames(*object);
  std::string hasText = has.empty() ? "no components" : ListNames(has);
  if (type.empty()) {
    if (ref.accepts(object)) return object;
    Component* match = nullptr;
    int matches = 0;
    // Goes on past the first match, because one fit is an answer and several are an ambiguity to
    // report.
    for (size_t i = 0; i < object->ComponentCount(); ++i)
      if (ref.accepts(object->ComponentAt(i))) {
        if (!match) match = object->ComponentAt(i);
        ++matches;
      }
    if (matches == 1) return match;
    if (matches == 0)
      Report(where_, Expected(what, Quoted(text) + ", which has " + hasText));
    else
      Report(where_, Expected(what + " naming one component", Quoted(text) + ", which has several that fit; write " +
                                                                   Quoted(std::string(path) + "#Type")));
    return nullptr;
  }
  for (size_t i = 0; i < object->ComponentCount(); ++i) {
    Component* c = object->ComponentAt(i);
    // The first component of the named type decides; a second one of that type is not looked at.
    if (type != c->TypeName()) continue;
    if (ref.accepts(c)) return c;
    Report(where_, Expected(what, Quoted(text) + ", a " + std::string(type) + " component"));
    return nullptr;
  }
  Report(where_, Expected(what, Quoted(text) + ": no " + std::string(type) + " on " + Quoted(path) + ", which has " +
                                    hasText + DidYouMean(type, has)));
  return nullptr;
}

void ValueReader::Visit(const FieldInfo&, RefAccess v) {
  if (IsUnset(value_)) {
    *v.id = ObjectId{};
    NoteWrite(v.id);
    return;
  }
  // Marked ahead of the checks so that the early returns below leave the mark in place; NoteWrite
  // takes it off.
  NoteReported(v.id);  // until it resolves
  if (!value_.is_string()) return Fail(DescribeExpected(v));
  if (!ctx_.scope) return Fail("no object reference here (only scene objects and templates point at objects)");
  // The slot keeps the target's id rather than its pointer, and a failed lookup leaves the former
  // id there.
  if (Object* target = ResolvePath(v, value_.get_ref<const std::string&>())) {
    *v.id = target->Id();
    NoteWrite(v.id);
  }
}

void ValueReader::Visit(const FieldInfo&, AssetRefBase& v) {
  if (IsUnset(value_)) {
    // Name and pointer change together, here and below, so they do not disagree about the target.
    v.name.clear();
    v.ptr = nullptr;
    NoteWrite(&v);
    return;
  }
  NoteReported(&v);  // until it resolves
  if (!value_.is_string()) return Fail(DescribeExpected(v));
  const std::string& name = value_.get_ref<const std::string&>();
  std::string_view kind = v.Kind();
  void* target = ctx_.content.FindOfKind(kind, name);
  if (!target) {
    std::vector<std::string> names = ctx_.content.NamesOfKind(kind);
    std::string there = names.empty() ? "; there are no " + std::string(kind) + "s" : "; there are " + ListNames(names);
    return Report(where_, Expected(DescribeExpected(v), Quoted(name) + there) + DidYouMean(name, names));
  }
  v.name = name;
  v.ptr = target;
  NoteWrite(&v);
}

void ValueReader::Visit(const FieldInfo& f, ArrayAccess& v) {
  if (!value_.is_array()) return Fail("a list");
  // A list in content is the whole list: elements not written keep their type's defaults.
  v.Resize(0);
  // Growing from zero makes new elements; resizing directly would let old ones keep values the
  // list does not mention.
  v.Resize(value_.size());
  for (size_t i = 0; i < value_.size(); ++i) {
    // A bad element is reported under its own index and the rest are still read. The list has its
    // new length by then, even if some elements fail.
    ValueReader element(value_[i], where_.Index(i), ctx_);
    v.VisitElement(i, element, f);
  }
}

void ValueReader::Visit(const FieldInfo& f, RecordAccess& v) {
  if (!value_.is_object()) return Fail("an object with the fields of " + std::string(f.name));
  // Shares this value's path, to which the ObjectReader adds the field names. Fields that the JSON
  // leaves out keep their current values.
  ObjectReader fields(value_, where_, ctx_);
  v.VisitFields(fields);
  fields.ReportUnknownKeys(f.name);
}

void ObjectReader::ReportUnknownKeys(std::string_view owner, const std::vector<std::string_view>& reserved) {
  // Checks the code's own declarations, not the content: a field sharing a reserved name would be
  // read both as a field and by the caller.
  assert(std::none_of(reserved.begin(), reserved.end(),
                      [this](std::string_view key) { return std::find(known_.begin(), known_.end(), key) != known_.end(); }) &&
         "ObjectReader: a declared field has a name that content keeps for itself (\"enabled\")");
  for (auto it = object_.begin(); it != object_.end(); ++it) {
    const std::string& key = it.key();
    // `known_` holds each visited field, whether or not the JSON had it, so the message can list
    // the ones left out too.
    if (std::find(known_.begin(), known_.end(), key) != known_.end()) continue;
    if (std::find(reserved.begin(), reserved.end(), key) != reserved.end()) continue;
    std::string what = known_.empty() ? "no fields (" + std::string(owner) + " has none)"
                                      : "a field of " + std::string(owner) + " (" + ListNames(known_) + ")";
    ctx_.sink.Report(where_.file, where_.Key(key).path, Expected(what, Quoted(key)) + DidYouMean(key, known_));
  }
}

}  // namespace lf
