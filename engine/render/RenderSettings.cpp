/*
 * Works out the light, ambient and fog values a scene is drawn with, taking them from the
 * component's own fields or from its Sky material. Enabling and disabling keep the component in a
 * shared list of enabled settings, and each query resolves the values afresh, so nothing has to be
 * refreshed when the skybox changes.
 */
#include "engine/render/RenderSettings.h"

#include "engine/math/MathUtil.h"
#include "engine/scene/Scene.h"

namespace lf {

void RenderSettings::VisitFields(FieldVisitor& v) {
  Field(v, "skybox", skybox, kMayBeEmpty);
  Field(v, "lightingFromSkybox", lightingFromSkybox);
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
// Also runs for objects that were not enabled, such as the temporary the renderer builds for its
// defaults.
RenderSettings::~RenderSettings() { EnabledList<RenderSettings>::Remove(this); }

namespace {

Vec3 DirectionOf(Vec3 rotation) { return glm::normalize(EulerToQuat(rotation) * Vec3(0.0f, 0.0f, 1.0f)); }

}  // namespace

RenderSettings::SceneLighting RenderSettings::ResolvedLighting() const {
  const Material* material = skybox.Get();
  const Material* sky = material && material->kind == MaterialKind::Sky ? material : nullptr;
  SceneLighting l{DirectionOf(lightRotation), lightColor, lightIntensity, ambientColor, fog, fogColor,
                  fogStart, fogEnd, sky};
  // The fog switch and the sky pointer are left as set above.
  if (lightingFromSkybox && sky) {
    l.lightDirection = DirectionOf(sky->lightRotation);
    l.lightColor = sky->lightColor;
    l.lightIntensity = sky->lightIntensity;
    l.ambientColor = sky->ambientColor;
    l.fogColor = sky->fogColor;
    l.fogStart = sky->fogStart;
    l.fogEnd = sky->fogEnd;
  }
  return l;
}

Vec3 RenderSettings::LightDirection() const { return ResolvedLighting().lightDirection; }

}  // namespace lf
