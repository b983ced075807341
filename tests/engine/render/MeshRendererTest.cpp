/*
 * Checks which material a mesh renderer gives for each slot and when the scene lists it among its
 * enabled renderers. It works on the component and the scene's list alone, with no window or
 * drawing.
 */
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace lf {
namespace {

class MeshRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.scene().Load([this](Scene& s) {
      renderer = s.CreateObject("Road")->AddComponent<MeshRenderer>();
      renderer->materials = {AssetRef<Material>(&border, "Border"), AssetRef<Material>(&road, "Road")};
    });
  }
  void TearDown() override { engine.scene().Unload(); }
  // Declared before the engine, so they are destroyed after it and the renderer's references to
  // them never outlive them.
  Material border, road, other;
  Engine engine;
  MeshRenderer* renderer = nullptr;
};

TEST_F(MeshRendererTest, MaterialListIsACopyUntilSetBack) {
  auto list = renderer->GetMaterials();
  list[1] = AssetRef<Material>(&other, "Other");
  EXPECT_EQ(renderer->MaterialForSlot(1), &road) << "changing the copy changes nothing";
  renderer->SetMaterials(list);
  EXPECT_EQ(renderer->MaterialForSlot(0), &border);
  EXPECT_EQ(renderer->MaterialForSlot(1), &other);
}

TEST_F(MeshRendererTest, ExtraSlotsUseTheLastMaterial) {
  // With two materials, slot 5 falls back to index 1; an empty list has no last entry and gives
  // null.
  EXPECT_EQ(renderer->MaterialForSlot(5), &road);
  renderer->SetMaterials({});
  EXPECT_EQ(renderer->MaterialForSlot(0), nullptr);
}

TEST_F(MeshRendererTest, DrawnOnlyWhileEnabledAndActive) {
  auto listed = [&] {
    const auto& all = engine.scene().Enabled<MeshRenderer>();
    return std::find(all.begin(), all.end(), renderer) != all.end();
  };
  EXPECT_TRUE(listed());
  renderer->SetEnabled(false);
  EXPECT_FALSE(listed());
  renderer->SetEnabled(true);
  renderer->gameObject().SetActive(false);
  EXPECT_FALSE(listed());
  renderer->gameObject().SetActive(true);
  EXPECT_TRUE(listed());
  // The renderer goes with its object at once, so its pointer must not be followed after this; the
  // check looks for an empty list instead.
  engine.scene().DestroyImmediate(&renderer->gameObject());
  EXPECT_TRUE(engine.scene().Enabled<MeshRenderer>().empty());
}

}  // namespace
}  // namespace lf
