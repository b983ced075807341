#pragma once
// FieldWriter: writes declared fields as content JSON, the inverse of FieldReader, so that
// load, save, load gives the same objects. ObjectWriter collects a component's, asset's or
// record's fields into a JSON object; ValueWriter turns one field into one JSON value.
#include <functional>
#include <optional>
#include <string>

#include "engine/content/ContentSet.h"
#include "engine/content/Json.h"
#include "engine/scene/Fields.h"

namespace lf {

struct WriteContext {
  const ContentSet& content;
  // The path a reference to `target` is written as; nothing when the target lies outside
  // what is being saved (it is written as null).
  std::function<std::optional<std::string>(const Object& target)> pathOf;
};

// A float as the shortest decimal that reads back as the same float (0.1f -> 0.1).
Json FloatJson(float value);
// A layer as content names it: its name, or its number when it has none.
Json LayerJson(int layer, const ContentSet& content);

class ValueWriter final : public FieldVisitor {
 public:
  explicit ValueWriter(const WriteContext& ctx) : ctx_(ctx) {}
  Json Take() { return std::move(value_); }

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
  const WriteContext& ctx_;
  Json value_;
};

class ObjectWriter final : public FieldVisitor {
 public:
  explicit ObjectWriter(const WriteContext& ctx) : ctx_(ctx), object_(Json::object()) {}
  Json Take() { return std::move(object_); }

  void Visit(const FieldInfo& f, bool& v) override { Write(f, v); }
  void Visit(const FieldInfo& f, int& v) override { Write(f, v); }
  void Visit(const FieldInfo& f, float& v) override { Write(f, v); }
  void Visit(const FieldInfo& f, std::string& v) override { Write(f, v); }
  void Visit(const FieldInfo& f, Vec2& v) override { Write(f, v); }
  void Visit(const FieldInfo& f, Vec3& v) override { Write(f, v); }
  void Visit(const FieldInfo& f, Vec4& v) override { Write(f, v); }
  void Visit(const FieldInfo& f, LayerMask& v) override { Write(f, v); }
  void Visit(const FieldInfo& f, EnumAccess v) override { Write(f, v); }
  void Visit(const FieldInfo& f, RefAccess v) override { Write(f, v); }
  void Visit(const FieldInfo& f, AssetRefBase& v) override { Write(f, v); }
  void Visit(const FieldInfo& f, ArrayAccess& v) override { Write(f, v); }
  void Visit(const FieldInfo& f, RecordAccess& v) override { Write(f, v); }

 private:
  template <class T>
  void Write(const FieldInfo& f, T& v) {
    ValueWriter writer(ctx_);
    writer.Visit(f, v);
    object_[f.name] = writer.Take();
  }

  const WriteContext& ctx_;
  Json object_;
};

}  // namespace lf
