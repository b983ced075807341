/*
 * Checks whether a scene is lit by its settings' own values or by those of its sky material. Tests
 * set the flag and the skybox, call ResolvedLighting and compare the result field by field through
 * one of two helpers. Comparisons are exact, so values must come through unaltered and directions
 * must follow the same arithmetic as DirectionOf.
 */
#include "engine/render/RenderSettings.h"

#include <gtest/gtest.h>

#include "engine/math/MathUtil.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace lf {
namespace {

Material MakeSky() {
  Material m;
  m.kind = MaterialKind::Sky;
  return m;
}

// Turns Euler angles in degrees into the direction the light travels: the +Z axis after rotation,
// so zero angles give (0, 0, 1).
Vec3 DirectionOf(Vec3 rotation) { return glm::normalize(EulerToQuat(rotation) * Vec3(0.0f, 0.0f, 1.0f)); }

// A scene holding one RenderSettings whose own lighting differs in every value from a night
// sky's, so each resolved value shows where it came from.
class RenderSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    night.lightRotation = {60.0f, 20.0f, 0.0f};
    night.lightColor = {0.6f, 0.7f, 1.0f, 1.0f};
    night.lightIntensity = 0.7f;
    night.ambientColor = {0.2f, 0.25f, 0.45f, 1.0f};
    night.fogColor = {0.1f, 0.15f, 0.35f, 1.0f};
    night.fogStart = 20.0f;
    night.fogEnd = 70.0f;
    // A lit material carrying the same values must not pass for a sky.
    lit = night;
    // The copy is taken after night has been filled in, so the kind is the only difference between
    // the two.
    lit.kind = MaterialKind::Lit;

    engine.scene().Load([this](Scene& s) {
      settings = s.CreateObject("Render Settings")->AddComponent<RenderSettings>();
      settings->lightRotation = {30.0f, -40.0f, 0.0f};
      settings->lightColor = {1.0f, 0.9f, 0.8f, 1.0f};
      settings->lightIntensity = 1.2f;
      settings->ambientColor = {0.5f, 0.5f, 0.55f, 1.0f};
      settings->fog = false;
      settings->fogColor = {0.8f, 0.9f, 1.0f, 1.0f};
      settings->fogStart = 45.0f;
      settings->fogEnd = 118.0f;
    });
  }
  void TearDown() override { engine.scene().Unload(); }

  // Leaves the fog switch and the sky pointer to the caller, since these do not follow the choice
  // of lighting source.
  void ExpectOwnLighting(const RenderSettings::SceneLighting& l) const {
    EXPECT_EQ(l.lightDirection, DirectionOf(settings->lightRotation));
    EXPECT_EQ(l.lightColor, settings->lightColor);
    EXPECT_EQ(l.lightIntensity, settings->lightIntensity);
    EXPECT_EQ(l.ambientColor, settings->ambientColor);
    EXPECT_EQ(l.fogColor, settings->fogColor);
    EXPECT_EQ(l.fogStart, settings->fogStart);
    EXPECT_EQ(l.fogEnd, settings->fogEnd);
  }
  void ExpectSkyLighting(const RenderSettings::SceneLighting& l, const Material& sky) const {
    EXPECT_EQ(l.lightDirection, DirectionOf(sky.lightRotation));
    EXPECT_EQ(l.lightColor, sky.lightColor);
    EXPECT_EQ(l.lightIntensity, sky.lightIntensity);
    EXPECT_EQ(l.ambientColor, sky.ambientColor);
    EXPECT_EQ(l.fogColor, sky.fogColor);
    EXPECT_EQ(l.fogStart, sky.fogStart);
    EXPECT_EQ(l.fogEnd, sky.fogEnd);
  }

  // Both materials are declared before the engine, so they outlive the scene whose settings refer
  // to them.
  Material night = MakeSky();
  Material lit;
  Engine engine;
  RenderSettings* settings = nullptr;
};

// Which material a case puts in the skybox: an empty reference, the night sky, or its copy of kind
// Lit.
enum class Skybox { None, Sky, Lit };

// One row of the table: the two inputs, then whether the sky's lighting is expected.
struct Case {
  const char* name;
  bool fromSkybox;
  Skybox skybox;
  bool takesSkyLighting;
};

// Only the row with both the flag and a Sky material expects the sky's lighting; each other row
// lacks one of the two.
const Case kCases[] = {
    {"FlagOffKeepsItsOwnDespiteASky", false, Skybox::Sky, false},
    {"FlagOnTakesTheSkys", true, Skybox::Sky, true},
    {"FlagOnWithALitMaterialKeepsItsOwn", true, Skybox::Lit, false},
    {"FlagOnWithoutASkyboxKeepsItsOwn", true, Skybox::None, false},
};

TEST_F(RenderSettingsTest, LightingInForceComesFromTheSkyOnlyWhenAskedAndASkyIsSet) {
  // All rows share one settings object. Each sets both the flag and the skybox, so nothing carries
  // over from the row before.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    settings->lightingFromSkybox = c.fromSkybox;
    settings->skybox = c.skybox == Skybox::Sky   ? AssetRef<Material>(&night, "Sky Night")
                       : c.skybox == Skybox::Lit ? AssetRef<Material>(&lit, "Lit Night")
                                                 : AssetRef<Material>();
    RenderSettings::SceneLighting l = settings->ResolvedLighting();
    if (c.takesSkyLighting)
      ExpectSkyLighting(l, night);
    else
      ExpectOwnLighting(l);
    EXPECT_EQ(settings->LightDirection(), l.lightDirection) << "the light direction is the one in force";
    // Fog on/off is the settings' own in every case.
    EXPECT_FALSE(l.fog);
    // Only a Sky material is drawn as the background.
    EXPECT_EQ(l.sky, c.skybox == Skybox::Sky ? &night : nullptr);
  }
}

TEST_F(RenderSettingsTest, SwappingTheSkySwapsTheLightingAtOnce) {
  // A local that dies before TearDown unloads the scene. The later switch to night means the
  // settings no longer refer to it by then.
  Material day = MakeSky();
  day.lightColor = {1.0f, 1.0f, 0.9f, 1.0f};
  day.lightRotation = {50.0f, -35.0f, 0.0f};
  settings->lightingFromSkybox = true;
  settings->skybox = AssetRef<Material>(&day, "Sky Day");
  // No frame runs between the assignment and this check, so the lighting must be worked out from
  // the current skybox on each call.
  ExpectSkyLighting(settings->ResolvedLighting(), day);
  settings->skybox = AssetRef<Material>(&night, "Sky Night");
  ExpectSkyLighting(settings->ResolvedLighting(), night);
}

// Ties the default lighting values of Material and RenderSettings together: changing a default in
// one of them alone makes this test fail, so change both.
TEST_F(RenderSettingsTest, ADefaultSkyBringsTheDefaultLighting) {
  // Existing content with a plain Sky material looks the same whether the flag is on or off.
  RenderSettings defaults;
  Material plain = MakeSky();
  defaults.skybox = AssetRef<Material>(&plain, "Sky");
  // Resolved while the flag is still off, so it holds the settings' own defaults for comparison
  // with the second call on the same object.
  RenderSettings::SceneLighting own = defaults.ResolvedLighting();
  defaults.lightingFromSkybox = true;
  RenderSettings::SceneLighting fromSky = defaults.ResolvedLighting();
  EXPECT_EQ(fromSky.lightDirection, own.lightDirection);
  EXPECT_EQ(fromSky.lightColor, own.lightColor);
  EXPECT_EQ(fromSky.lightIntensity, own.lightIntensity);
  EXPECT_EQ(fromSky.ambientColor, own.ambientColor);
  EXPECT_EQ(fromSky.fogColor, own.fogColor);
  EXPECT_EQ(fromSky.fogStart, own.fogStart);
  EXPECT_EQ(fromSky.fogEnd, own.fogEnd);
}

}  // namespace
}  // namespace lf
