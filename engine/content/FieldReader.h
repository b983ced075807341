#pragma once
// FieldReader: sets declared fields from content JSON. ObjectReader takes a JSON object and
// hands each key to the field of that name; ValueReader reads one value into one field, for
// list elements and the fields ObjectReader finds. A bad value is reported and leaves the
// field as it was; every value of the object is looked at, so all problems come out at once.
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/content/ContentSet.h"
#include "engine/content/Json.h"
#include "engine/content/Problem.h"
#include "engine/content/Scope.h"
#include "engine/content/Where.h"
#include "engine/scene/Fields.h"

namespace lf {

struct ReadContext {
  ProblemSink& sink;
  const ContentSet& content;  // layers, templates and assets that names resolve to
  const Scope* scope;         // where object paths start; null where they are not allowed
  // Where each reference slot was last written, so a later "may not be empty" problem points
  // at the value that cleared it. Null when not tracked.
  std::unordered_map<const void*, Where>* slotWriters = nullptr;
  // Reference slots whose value was already reported as naming nothing: the later "may not
  // be empty" check leaves them alone, so each mistake is reported once. Null when not tracked.
  std::unordered_set<const void*>* reportedSlots = nullptr;
};

// The layer a content value names: a layer name, or the number of an unnamed layer as the
// saver writes it. -1, with the problem in `problem`, when it is neither.
int ReadLayer(const Json& value, const ContentSet& content, std::string& problem);

// What a reference field expects, in problem wording: "an object path", "a path to a Mover
// component", "a material name".
std::string DescribeExpected(const RefAccess& ref);
std::string DescribeExpected(const AssetRefBase& ref);

class ValueReader final : public FieldVisitor {
 public:
  ValueReader(const Json& value, Where where, ReadContext& ctx) : value_(value), where_(std::move(where)), ctx_(ctx) {}

  void Visit(const FieldInfo& f, bool& v) override;
  void Visit(const FieldInfo& f, int& v) override;
  void Visit(const FieldInfo& f, float& v) override;
  void Visit(const FieldInfo& f, std::string& v) override;
  void Visit(const FieldInfo& f, Vec2& v) override;
  void Visit(const FieldInfo& f, Vec3& v) override;
  void Visit(const FieldInfo& f, Vec4& v) override;
  void Visit(const FieldInfo& f, LayerMask& v) override;
  void Visit(const FieldInfo& f, EnumAccess v) override;
  void Visit(const FieldInfo& f, RefAccess v) override;
  void Visit(const FieldInfo& f, AssetRefBase& v) override;
  void Visit(const FieldInfo& f, ArrayAccess& v) override;
  void Visit(const FieldInfo& f, RecordAccess& v) override;

 private:
  void Fail(std::string_view expected);
  // Fail for a vector of `fewest` to `most` numbers (a colour may leave out alpha), naming a
  // wrong item.
  void FailVector(std::string_view expected, size_t fewest, size_t most);
  void Report(const Where& where, std::string message);
  void NoteWrite(const void* slot);
  void NoteReported(const void* slot);
  Object* ResolvePath(const RefAccess& ref, const std::string& text);

  const Json& value_;
  Where where_;
  ReadContext& ctx_;
};

class ObjectReader final : public FieldVisitor {
 public:
  ObjectReader(const Json& object, Where where, ReadContext& ctx) : object_(object), where_(std::move(where)), ctx_(ctx) {}

  void Visit(const FieldInfo& f, bool& v) override { Read(f, v); }
  void Visit(const FieldInfo& f, int& v) override { Read(f, v); }
  void Visit(const FieldInfo& f, float& v) override { Read(f, v); }
  void Visit(const FieldInfo& f, std::string& v) override { Read(f, v); }
  void Visit(const FieldInfo& f, Vec2& v) override { Read(f, v); }
  void Visit(const FieldInfo& f, Vec3& v) override { Read(f, v); }
  void Visit(const FieldInfo& f, Vec4& v) override { Read(f, v); }
  void Visit(const FieldInfo& f, LayerMask& v) override { Read(f, v); }
  void Visit(const FieldInfo& f, EnumAccess v) override { Read(f, v); }
  void Visit(const FieldInfo& f, RefAccess v) override { Read(f, v); }
  void Visit(const FieldInfo& f, AssetRefBase& v) override { Read(f, v); }
  void Visit(const FieldInfo& f, ArrayAccess& v) override { Read(f, v); }
  void Visit(const FieldInfo& f, RecordAccess& v) override { Read(f, v); }

  // After the visit: reports each key that no field took, naming `owner` ("Mover") and the
  // fields it has. Keys in `reserved` belong to the caller.
  void ReportUnknownKeys(std::string_view owner, const std::vector<std::string_view>& reserved = {});
  // The fields that had a value here, with where it was.
  const std::vector<std::pair<std::string, Where>>& FieldsRead() const { return read_; }

 private:
  template <class T>
  void Read(const FieldInfo& f, T& v) {
    known_.emplace_back(f.name);
    auto it = object_.find(f.name);
    if (it == object_.end()) return;
    Where where = where_.Key(f.name);
    read_.emplace_back(f.name, where);
    ValueReader(*it, std::move(where), ctx_).Visit(f, v);
  }

  const Json& object_;
  Where where_;
  ReadContext& ctx_;
  std::vector<std::string> known_;
  std::vector<std::pair<std::string, Where>> read_;
};

}  // namespace lf
