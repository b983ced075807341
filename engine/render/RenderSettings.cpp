#include "engine/render/RenderSettings.h"

#include "engine/math/MathUtil.h"
#include "engine/render/EnabledList.h"

namespace lf {

void RenderSettings::VisitFields(FieldVisitor& v) {
  Field(v, "skybox", skybox, kMayBeEmpty);
  Field(v, "lightRotation", lightRotation);
  Field(v, "lightColor", lightColor);
  Field(v, "lightIntensity", lightIntensity);
  Field(v, "ambientColor", ambientColor);
  Field(v, "fog", fog);
  Field(v, "fogColor", fogColor);
  Field(v, "fogStart", fogStart);
  Field(v, "fogEnd", fogEnd);
}

void RenderSettings::OnEnable() { EnabledList<RenderSettings>::Add(this); }
void RenderSettings::OnDisable() { EnabledList<RenderSettings>::Remove(this); }
RenderSettings::~RenderSettings() { EnabledList<RenderSettings>::Remove(this); }

Vec3 RenderSettings::LightDirection() const {
  return glm::normalize(EulerToQuat(lightRotation) * Vec3(0.0f, 0.0f, 1.0f));
}

RenderSettings* RenderSettings::Find(const Scene* scene) {
  for (RenderSettings* s : EnabledList<RenderSettings>::Items())
    if (!scene || &s->scene() == scene) return s;
  return nullptr;
}

}  // namespace lf
