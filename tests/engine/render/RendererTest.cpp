#include "engine/render/Renderer.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "SmallScene.h"
#include "engine/image/ImageFile.h"
#include "engine/input/Screen.h"
#include "engine/render/Window.h"
#include "engine/scene/Engine.h"
#include "engine/time/Time.h"
#include "support/LogCapture.h"

namespace lf::test {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// A real window with SDL's offscreen driver (EGL on Mesa's software rasteriser), so the test
// runs on machines without a display. Skipped where no GL context can be made at all.
class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override { Start({}); }
  void Start(const WindowOptions& options) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Time::Reset();
    if (!window.Open(options)) GTEST_SKIP() << "no OpenGL context on this machine";
    renderer = std::make_unique<Renderer>(window, RendererOptions{});
    ASSERT_TRUE(renderer->Init());
    engine.AddSystem(renderer.get());
    engine.scene().Load([this](Scene& s) { content.Build(s); });
  }
  void TearDown() override {
    engine.scene().Unload();
    if (renderer) renderer->Shutdown();
    window.Close();
    Screen::Reset();
  }
  bool AnyErrorMentions(std::string_view what) const { return log.Mentions(what, Log::Level::Error); }
  std::vector<std::string> Errors() const { return log.Messages(Log::Level::Error); }

  Vec3 PixelAt(const ImageData& image, int x, int y) const {
    const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
    return Vec3(p[0], p[1], p[2]) / 255.0f;
  }

  LogCapture log;  // first: it outlives the window and the renderer
  SmallScene content;
  Window window;
  std::unique_ptr<Renderer> renderer;
  Engine engine;
};

TEST_F(RendererTest, SmallSceneRendersSkyRoadAndBoxes) {
  engine.Frame(kDt, true);
  ImageData image;
  ASSERT_TRUE(renderer->ReadLastFrame(image));
  ASSERT_EQ(image.width, 540);
  ASSERT_EQ(image.height, 960);
  std::string path = ::testing::TempDir() + "lanefire_small_scene.png";
  ASSERT_TRUE(renderer->SaveScreenshot(path));
  ImageData reread;
  ASSERT_TRUE(ImageFile::Load(path, reread));
  EXPECT_EQ(reread.rgba, image.rgba);

  // Not blank: many distinct colours (coarsely binned, so shading noise does not count).
  std::set<int> bins;
  for (size_t i = 0; i < image.rgba.size(); i += 4)
    bins.insert((image.rgba[i] >> 4) << 8 | (image.rgba[i + 1] >> 4) << 4 | (image.rgba[i + 2] >> 4));
  EXPECT_GE(bins.size(), 8u);

  // The top is sky (blue above the horizon), the bottom middle is the grey road.
  Vec3 sky = PixelAt(image, 270, 10);
  EXPECT_GT(sky.b, sky.r);
  Vec3 road = PixelAt(image, 270, 930);
  EXPECT_NEAR(road.r, road.g, 0.1f);
  EXPECT_NEAR(road.g, road.b, 0.1f);
  // A red box stands left of the road's middle near the bottom.
  Vec3 box = content.camera->WorldToScreenPoint({-1.5f, 0.5f, 4.0f});
  Vec3 boxColour = PixelAt(image, static_cast<int>(box.x), static_cast<int>(box.y));
  EXPECT_GT(boxColour.r, 2.0f * boxColour.g);
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// Phones have OpenGL ES 3.0 only; Mesa offers it too, so the world pass is checked there.
// (Debian's ImGui backend is built for desktop GL, so only the world pass must be clean.)
class RendererGlesTest : public RendererTest {
 protected:
  void SetUp() override {
    WindowOptions options;
    options.preferGles = true;
    Start(options);
  }
};

TEST_F(RendererGlesTest, WorldPassKeepsToOpenGlEs) {
  if (!window.IsGles()) GTEST_SKIP() << "no OpenGL ES context on this machine";
  engine.Frame(kDt, true);
  EXPECT_FALSE(AnyErrorMentions("world pass"));
  EXPECT_EQ(renderer->Stats().worldDrawCalls, 6);
  ImageData image;
  ASSERT_TRUE(renderer->ReadLastFrame(image));
  Vec3 road = PixelAt(image, 270, 930);
  EXPECT_NEAR(road.r, road.b, 0.1f);
}

TEST_F(RendererTest, RepeatedMeshAndMaterialIsOneInstancedDraw) {
  engine.Frame(kDt, true);
  const RenderStats& stats = renderer->Stats();
  // Ground, road border, road surface, all boxes together, sky, particles.
  EXPECT_EQ(stats.worldDrawCalls, 6);
  EXPECT_EQ(stats.instances, 3 + SmallScene::kBoxes);
  EXPECT_EQ(stats.particles, 30);
  EXPECT_GT(stats.triangles, SmallScene::kBoxes * 12);
}

TEST_F(RendererTest, OneMeshInPlainMaterialsOfManyColoursIsOneDrawInEachColour) {
  // Green and blue boxes join the red ones; a translucent box keeps a draw of its own.
  Material blue = Material::MakeColor({0.1f, 0.2f, 0.9f, 1.0f});
  Material glass = Material::MakeColor({0.9f, 0.9f, 0.2f, 0.5f});
  content.AddRenderer(engine.scene(), "Green", content.box.get(), {&content.grassMaterial}, {-1.5f, 0.5f, 2.0f});
  content.AddRenderer(engine.scene(), "Blue", content.box.get(), {&blue}, {1.5f, 0.5f, 2.0f});
  content.AddRenderer(engine.scene(), "Glass", content.box.get(), {&glass}, {0.0f, 0.5f, 12.0f});
  engine.Frame(kDt, true);
  EXPECT_EQ(renderer->Stats().worldDrawCalls, 7);
  EXPECT_EQ(renderer->Stats().instances, 3 + SmallScene::kBoxes + 3);
  ImageData image;
  ASSERT_TRUE(renderer->ReadLastFrame(image));
  auto colourAt = [&](Vec3 world) {
    Vec3 p = content.camera->WorldToScreenPoint(world);
    return PixelAt(image, static_cast<int>(p.x), static_cast<int>(p.y));
  };
  Vec3 red = colourAt({-1.5f, 0.5f, 4.0f});
  Vec3 green = colourAt({-1.5f, 0.5f, 2.0f});
  Vec3 blueSeen = colourAt({1.5f, 0.5f, 2.0f});
  EXPECT_GT(red.r, 2.0f * red.g);
  EXPECT_GT(green.g, 1.5f * green.r);
  EXPECT_GT(blueSeen.b, 2.0f * blueSeen.r);
}

// A red box in front of a green one: opaque it hides the green, faded the green shows through
// it, fully faded it is not drawn at all.
TEST_F(RendererTest, AFadedRendererIsDrawnSeeThrough) {
  MeshRenderer* front = content.AddRenderer(engine.scene(), "Front", content.box.get(), {&content.boxMaterial}, {0.0f, 0.5f, 1.0f});
  content.AddRenderer(engine.scene(), "Back", content.box.get(), {&content.grassMaterial}, {0.0f, 0.5f, 1.8f});
  auto seen = [&](float opacity) {
    front->SetOpacity(opacity);
    engine.Frame(kDt, true);
    ImageData image;
    EXPECT_TRUE(renderer->ReadLastFrame(image));
    Vec3 p = content.camera->WorldToScreenPoint({0.0f, 0.9f, 0.5f});  // the front face, the back box behind
    return PixelAt(image, static_cast<int>(p.x), static_cast<int>(p.y));
  };
  Vec3 opaque = seen(1.0f), faded = seen(0.35f), gone = seen(0.0f);
  EXPECT_GT(opaque.r, 2.0f * opaque.g);
  EXPECT_GT(faded.g, opaque.g + 0.1f) << "the green box shows through";
  EXPECT_GT(faded.r, gone.r + 0.05f) << "the faded box still tints it";
  EXPECT_GT(gone.g, 1.5f * gone.r);
  EXPECT_EQ(renderer->Stats().instances, 3 + SmallScene::kBoxes + 1);
}

TEST_F(RendererTest, ObjectsOutOfViewAreNotDrawn) {
  content.AddRenderer(engine.scene(), "Behind", content.box.get(), {&content.borderMaterial}, {0.0f, 0.5f, -30.0f});
  engine.Frame(kDt, true);
  EXPECT_EQ(renderer->Stats().culled, 1);
  EXPECT_EQ(renderer->Stats().worldDrawCalls, 6);
}

TEST_F(RendererTest, SwappedMaterialSlotsShowInTheNextFrame) {
  engine.Frame(kDt, true);
  ImageData before;
  ASSERT_TRUE(renderer->ReadLastFrame(before));
  auto materials = content.roadRenderer->GetMaterials();
  std::swap(materials[0], materials[1]);
  content.roadRenderer->SetMaterials(materials);
  engine.Frame(kDt, true);
  ImageData after;
  ASSERT_TRUE(renderer->ReadLastFrame(after));
  // The middle of the road turns from grey to the border's white.
  EXPECT_GT(PixelAt(after, 270, 930).r, PixelAt(before, 270, 930).r + 0.1f);
}

TEST_F(RendererTest, ASkysLightingIsDrawnOnceTheSettingsTakeIt) {
  // A red sunset sky: the grey road turns red only when the settings take the sky's lighting.
  content.sky.lightColor = {1.0f, 0.2f, 0.1f, 1.0f};
  content.sky.ambientColor = {0.3f, 0.05f, 0.05f, 1.0f};
  engine.Frame(kDt, true);
  ImageData own;
  ASSERT_TRUE(renderer->ReadLastFrame(own));
  content.settings->lightingFromSkybox = true;
  engine.Frame(kDt, true);
  ImageData fromSky;
  ASSERT_TRUE(renderer->ReadLastFrame(fromSky));
  Vec3 before = PixelAt(own, 270, 930), after = PixelAt(fromSky, 270, 930);
  EXPECT_NEAR(before.r, before.b, 0.1f);
  EXPECT_GT(after.r, 2.0f * after.b);
}

TEST_F(RendererTest, ASkysFogDepthIsDrawnOnceTheSettingsTakeIt) {
  // A green fog: the near road stays grey under fog that begins far off, and turns green when
  // the sky in force brings its fog up to the camera.
  content.sky.fogColor = {0.0f, 1.0f, 0.0f, 1.0f};
  content.settings->lightingFromSkybox = true;
  engine.Frame(kDt, true);
  ImageData far;
  ASSERT_TRUE(renderer->ReadLastFrame(far));
  content.sky.fogStart = 0.0f;
  content.sky.fogEnd = 2.0f;
  engine.Frame(kDt, true);
  ImageData near;
  ASSERT_TRUE(renderer->ReadLastFrame(near));
  Vec3 before = PixelAt(far, 270, 930), after = PixelAt(near, 270, 930);
  EXPECT_NEAR(before.r, before.g, 0.1f);
  EXPECT_NEAR(after.g, 1.0f, 0.02f);
  EXPECT_LT(after.r, 0.02f);
}

TEST_F(RendererTest, OverlaysDrawInsideTheImGuiFrameAndCountAsUiDraws) {
  int calls = 0;
  renderer->AddOverlay([&](Scene&) {
    ++calls;
    EXPECT_TRUE(window.ImGuiFrameOpen());
    ImGui::GetForegroundDrawList()->AddRectFilled(ImVec2(0.0f, 0.0f), ImVec2(40.0f, 40.0f), IM_COL32(255, 0, 255, 255));
  });
  engine.Frame(kDt, true);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(window.ImGuiFrameOpen());
  EXPECT_GE(renderer->Stats().uiDrawCalls, 1);
  EXPECT_EQ(renderer->Stats().drawCalls, renderer->Stats().worldDrawCalls + renderer->Stats().uiDrawCalls);
  ImageData image;
  ASSERT_TRUE(renderer->ReadLastFrame(image));
  EXPECT_EQ(PixelAt(image, 20, 20), Vec3(1.0f, 0.0f, 1.0f)) << "the UI lands in the screenshot too";
}

TEST_F(RendererTest, ClosingTheWindowFirstLeavesNothingToCrashOn) {
  engine.Frame(kDt, true);
  window.Close();
  engine.Frame(kDt, true);
  ImageData image;
  EXPECT_FALSE(renderer->ReadLastFrame(image));
  engine.RemoveSystem(renderer.get());
  renderer.reset();
}

TEST(RendererHeadless, WithoutAWindowRenderDoesNothingAndThereIsNoFrame) {
  Window window;  // never opened
  Renderer renderer(window);
  Engine engine;
  engine.AddSystem(&renderer);
  SmallScene content;
  engine.scene().Load([&](Scene& s) { content.Build(s); });
  engine.Frame(kDt, true);
  EXPECT_FALSE(renderer.IsReady());
  EXPECT_EQ(renderer.Stats().drawCalls, 0);
  ImageData image;
  EXPECT_FALSE(renderer.ReadLastFrame(image));
  EXPECT_EQ(content.effect->ParticleCount(), 30u) << "effects still simulate headless";
  engine.scene().Unload();
}

}  // namespace
}  // namespace lf::test
