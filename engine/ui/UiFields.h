#pragma once
// Declares a Vec2 designer-set field. The field visitor has no 2D vector kind, so a Vec2 is
// offered as a record with "x" and "y" (in content: "pivot": {"x": 0.5, "y": 1}).
#include "engine/math/Types.h"
#include "engine/scene/Fields.h"

namespace lf {

struct Vec2Record {
  Vec2& value;
  void VisitFields(FieldVisitor& v) {
    Field(v, "x", value.x);
    Field(v, "y", value.y);
  }
};

inline void Vec2Field(FieldVisitor& v, const char* name, Vec2& value) {
  Vec2Record record{value};
  Field(v, name, record);
}

}  // namespace lf
