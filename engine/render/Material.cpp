/*
 * Presents the material's fields to a visitor by name and makes simple coloured materials in code.
 */
#include "engine/render/Material.h"

namespace lf {

void Material::VisitFields(FieldVisitor& v) {
  // The visitor knows a field by this string, not by the member's name.
  Field(v, "kind", kind);
  Field(v, "color", color);
  Field(v, "emission", emission);
  Field(v, "texture", texture);
  Field(v, "skyTopColor", skyTopColor);
  Field(v, "skyHorizonColor", skyHorizonColor);
  Field(v, "groundColor", groundColor);
  Field(v, "horizonSharpness", horizonSharpness);
  Field(v, "sunColor", sunColor);
  Field(v, "sunSize", sunSize);
  Field(v, "lightRotation", lightRotation);
  Field(v, "lightColor", lightColor);
  Field(v, "lightIntensity", lightIntensity);
  Field(v, "ambientColor", ambientColor);
  Field(v, "fogColor", fogColor);
  Field(v, "fogStart", fogStart);
  Field(v, "fogEnd", fogEnd);
}

Material Material::MakeColor(Vec4 color, MaterialKind kind) {
  // Everything but kind and colour keeps its default, so the result has no texture and no
  // emission.
  Material m;
  m.kind = kind;
  m.color = color;
  return m;
}

}  // namespace lf
