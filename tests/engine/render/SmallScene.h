/*
 * Holds meshes and materials as members and places them in a scene through Build, which also
 * records pointers to the components that tests inspect or alter. Those pointers are null before
 * Build and must not be used after the scene unloads. AddRenderer serves Build and can also add
 * further objects to the loaded scene later.
 */
#pragma once
// A small lit scene for the render tests: the game's camera framing (about 6 up, 8 back,
// looking down 25 degrees) over a road plane with a border slot, a row of boxes, a sky and a
// spark effect. Owns its assets, so it must outlive the frames that draw it.
#include <memory>
#include <vector>

#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace lf::test {

// The scene refers to the member materials by address, so an instance must stay where it is once
// Build has run.
struct SmallScene {
  // The surface is in slot 1 and the borders in slot 0, so Build has to list the border material
  // first. The borders cover 3.0 to 3.5 on each side of the 6 wide surface.
  std::unique_ptr<Mesh> road = Mesh::Make({
      {MeshShape::Plane, Vec3(0.0f), Vec3(0.0f), Vec3(6.0f, 1.0f, 200.0f), 12, 0.0f, 1},
      {MeshShape::Box, Vec3(-3.25f, 0.1f, 0.0f), Vec3(0.0f), Vec3(0.5f, 0.2f, 200.0f), 12, 0.05f, 0},
      {MeshShape::Box, Vec3(3.25f, 0.1f, 0.0f), Vec3(0.0f), Vec3(0.5f, 0.2f, 200.0f), 12, 0.05f, 0},
  });
  std::unique_ptr<Mesh> box = Mesh::Make(MeshShape::Box, Vec3(1.0f), 12, 0.12f);
  std::unique_ptr<Mesh> ground = Mesh::Make(MeshShape::Plane, Vec3(400.0f, 1.0f, 400.0f));
  Material roadMaterial = Material::MakeColor({0.62f, 0.6f, 0.57f, 1.0f});
  Material borderMaterial = Material::MakeColor({0.95f, 0.95f, 0.95f, 1.0f});
  Material grassMaterial = Material::MakeColor({0.35f, 0.62f, 0.3f, 1.0f});
  Material boxMaterial = Material::MakeColor({0.85f, 0.2f, 0.15f, 1.0f});
  Material sky = [] {
    Material m;
    m.kind = MaterialKind::Sky;
    return m;
  }();

  // Tests derive their expected instance counts from this, one instance per box.
  static constexpr int kBoxes = 6;

  // Builds the scene inside a Scene::Load recipe.
  void Build(Scene& s) {
    GameObject* cameraObject = s.CreateObject("Main Camera");
    cameraObject->transform().SetPositionAndRotation({0.0f, 6.0f, -8.0f}, EulerToQuat({25.0f, 0.0f, 0.0f}));
    camera = cameraObject->AddComponent<Camera>();

    settings = s.CreateObject("Render Settings")->AddComponent<RenderSettings>();
    settings->skybox = AssetRef<Material>(&sky, "Sky");
    // Fog in the horizon's colour lets distant ground fade into the sky without a visible edge.
    settings->fogColor = sky.skyHorizonColor;

    // Lies 0.01 below the road, because two surfaces at the same depth would flicker.
    AddRenderer(s, "Ground", ground.get(), {&grassMaterial}, {0.0f, -0.01f, 60.0f});
    // Centred at 90 and 200 long, the road runs from z = -10 to 190 and so passes under the camera
    // at -8.
    roadRenderer = AddRenderer(s, "Road", road.get(), {&borderMaterial, &roadMaterial}, {0.0f, 0.0f, 90.0f});
    // Even boxes stand at x = -1.5 and odd ones at 1.5, with z running 4, 7, up to 19. Tests look
    // up the first at (-1.5, 0.5, 4).
    for (int i = 0; i < kBoxes; ++i)
      AddRenderer(s, "Box", box.get(), {&boxMaterial}, {(i % 2 ? 1.5f : -1.5f), 0.5f, 4.0f + 3.0f * static_cast<float>(i)});

    GameObject* sparks = s.CreateObject("Sparks");
    sparks->transform().SetPosition({0.0f, 1.0f, 6.0f});
    effect = sparks->AddComponent<ParticleEffect>();
    effect->startColor = {1.0f, 0.85f, 0.2f, 1.0f};
    effect->burst = 30;
    effect->speedMin = effect->speedMax = 0.0f;
    effect->radius = 1.0f;
    effect->startSize = effect->endSize = 0.3f;
    effect->additive = true;
  }

  // The order of mats gives the slot numbers. Mesh and materials stay owned by the caller and must
  // outlive the renderer's use of them.
  MeshRenderer* AddRenderer(Scene& s, const char* name, Mesh* mesh, std::vector<Material*> mats, Vec3 position) {
    GameObject* o = s.CreateObject(name);
    o->transform().SetPosition(position);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = AssetRef<Mesh>(mesh, name);
    for (Material* m : mats) r->materials.push_back(AssetRef<Material>(m));
    return r;
  }

  Camera* camera = nullptr;
  RenderSettings* settings = nullptr;
  MeshRenderer* roadRenderer = nullptr;
  ParticleEffect* effect = nullptr;
};

}  // namespace lf::test
