#pragma once
// Level: the designer's ordered list of chunk templates for one section of the road.
#include <vector>

#include "engine/scene/AssetRef.h"
#include "engine/scene/Fields.h"

namespace lf {

struct Level {
  std::vector<TemplateRef> chunks;

  void VisitFields(FieldVisitor& v) { Field(v, "chunks", chunks); }
};

}  // namespace lf
