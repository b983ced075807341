#pragma once
// RenderSettings: the scene's look: its skybox, its one directional light, ambient light and
// distance fog. One per scene (found with Scene::One); a scene without one is drawn with these
// defaults. The ambience code swaps `skybox` at run time; with lightingFromSkybox on, the
// light, ambient and fog colour and depth change with it.
#include "engine/math/Types.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace lf {

class RenderSettings final : public Component {
  LF_COMPONENT(RenderSettings)

 public:
  // What the scene is drawn with: these settings' own values or, with lightingFromSkybox and
  // a Sky material as skybox, that sky's light, ambient and fog colour and depth.
  struct SceneLighting {
    Vec3 lightDirection;  // the way the light travels, unit length
    Vec4 lightColor;
    float lightIntensity;
    Vec4 ambientColor;
    bool fog;
    Vec4 fogColor;
    float fogStart;
    float fogEnd;
    const Material* sky;  // the Sky material drawn behind everything, or null
  };

  AssetRef<Material> skybox;  // a Sky material; without one the background is the fog colour
  // On: the light, ambient, fog colour and fog distances below are replaced by the skybox's
  // (when it is a Sky material), so swapping the sky swaps the lighting too. Fog on/off stays.
  bool lightingFromSkybox = false;

  // The light's rotation (Euler degrees): it shines along the rotated +z. The default comes
  // from above, front left, so the road is lit and the sides of objects differ.
  Vec3 lightRotation{50.0f, -30.0f, 0.0f};
  Vec4 lightColor{1.0f, 0.96f, 0.88f, 1.0f};
  float lightIntensity = 1.0f;
  Vec4 ambientColor{0.42f, 0.46f, 0.55f, 1.0f};

  bool fog = true;
  Vec4 fogColor{0.75f, 0.85f, 0.95f, 1.0f};
  float fogStart = 40.0f;  // units from the camera where fog begins
  float fogEnd = 140.0f;   // ... and where it hides everything

  void VisitFields(FieldVisitor& v) override;
  // Drawn while a designer edits the scene too.
  bool RunsInEditMode() const override { return true; }
  void OnEnable() override;
  void OnDisable() override;
  ~RenderSettings() override;

  // The lighting in force now (read it again after the skybox changes).
  SceneLighting ResolvedLighting() const;
  // The direction the light in force travels (unit length).
  Vec3 LightDirection() const;
};

}  // namespace lf
