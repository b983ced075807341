#pragma once
// Material: how a surface looks. Lit materials take the scene's light, ambient and fog;
// unlit ones show their colour as it is (glowing bits, flashes); a sky material is the
// scene's skybox: a vertical gradient with a horizon and a sun (RenderSettings picks it), and
// it may bring the light, ambient and fog (colour and depth) that go with it.
#include <string>

#include "engine/math/Types.h"
#include "engine/scene/Asset.h"

namespace lf {

enum class MaterialKind { Lit, Unlit, Sky };

template <>
struct EnumNames<MaterialKind> {
  static constexpr const char* names[] = {"Lit", "Unlit", "Sky"};
};

class Material final : public Asset {
 public:
  MaterialKind kind = MaterialKind::Lit;
  // Base colour, rgba 0..1; an alpha below 1 draws the surface translucent (water).
  Vec4 color{1.0f};
  // Light the surface gives off itself, added after lighting (rgb; alpha unused).
  Vec4 emission{0.0f, 0.0f, 0.0f, 1.0f};
  // Optional image file (PNG), relative to the content folder, multiplied with the colour.
  std::string texture;

  // Sky: colour straight up, at the horizon and below it.
  Vec4 skyTopColor{0.25f, 0.5f, 0.9f, 1.0f};
  Vec4 skyHorizonColor{0.75f, 0.87f, 0.97f, 1.0f};
  Vec4 groundColor{0.55f, 0.6f, 0.55f, 1.0f};
  // Above 1 the horizon band is narrower, below 1 wider.
  float horizonSharpness = 1.5f;
  // The sun sits where the scene's light comes from; its disc's angular radius in degrees.
  Vec4 sunColor{1.0f, 0.95f, 0.8f, 1.0f};
  float sunSize = 3.0f;

  // Sky: the lighting that goes with this sky, in force while the scene's RenderSettings has
  // lightingFromSkybox on. Same meaning and defaults as the RenderSettings fields of the same
  // names: the light shines along +z turned by lightRotation (Euler degrees), so the sun is
  // drawn the other way, where the light comes from.
  Vec3 lightRotation{50.0f, -30.0f, 0.0f};
  Vec4 lightColor{1.0f, 0.96f, 0.88f, 1.0f};
  float lightIntensity = 1.0f;
  Vec4 ambientColor{0.42f, 0.46f, 0.55f, 1.0f};
  Vec4 fogColor{0.75f, 0.85f, 0.95f, 1.0f};
  float fogStart = 40.0f;  // units from the camera where fog begins
  float fogEnd = 140.0f;   // ... and where it hides everything

  void VisitFields(FieldVisitor& v) override;

  bool IsTranslucent() const { return kind != MaterialKind::Sky && color.a < 0.999f; }

  static Material MakeColor(Vec4 color, MaterialKind kind = MaterialKind::Lit);
};

template <>
struct AssetKind<Material> {
  static constexpr const char* name = "material";
};

}  // namespace lf
