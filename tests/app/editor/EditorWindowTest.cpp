// The editor inside the real window and renderer (SDL's offscreen driver on Mesa's software
// rasteriser); skipped where no GL context can be made.
#include <cstdlib>

#include "app/editor/Editor.h"
#include "EditorFixture.h"
#include "engine/input/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/UiFonts.h"
#include "game/track/ChunkPreview.h"

namespace lf::test {
namespace {

class EditorWindowTest : public EditorSceneFixture {
 protected:
  void SetUp() override {
    EditorSceneFixture::SetUp();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!window.Open(Editor::WindowSettings())) GTEST_SKIP() << "no OpenGL context on this machine";
    fonts.Load();  // as the game does: the UI's faces are the panels' too
    renderer = std::make_unique<Renderer>(window, RendererOptions{0, folder.string()});
    ASSERT_TRUE(renderer->Init());
    editor = std::make_unique<Editor>(engine.scene(), *content, folder.string());
    renderer->AddOverlay([this](Scene&) { editor->Draw(); });
    engine.AddSystem(renderer.get());
  }
  void TearDown() override {
    engine.scene().Unload();
    if (renderer) renderer->Shutdown();
    editor.reset();
    window.Close();
    Screen::Reset();
    EditorSceneFixture::TearDown();
  }
  Vec3 PixelAt(const ImageData& image, int x, int y) const {
    const uint8_t* p = &image.rgba[(size_t(y) * image.width + x) * 4];
    return Vec3(p[0], p[1], p[2]) / 255.0f;
  }

  Window window;
  UiFonts fonts;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<Editor> editor;
};

TEST_F(EditorWindowTest, PanelsDrawBesideTheViewOfThePreviewRow) {
  Find("Road")->GetComponent<ChunkPreview>()->build = true;
  editor->Select(Find("Road"));
  engine.Frame(1.0f / 60.0f, true);
  editor->View().Orbit(-35.0f, 10.0f);
  for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60.0f, true);
  ImageData image;
  ASSERT_TRUE(renderer->ReadLastFrame(image));
  ASSERT_EQ(image.width, 1280);
  renderer->SaveScreenshot(::testing::TempDir() + "lanefire_editor.png");

  // The panels are dark; the view between them shows the light sky.
  Vec3 panel = PixelAt(image, 20, 700), inspector = PixelAt(image, 1260, 700), view = PixelAt(image, 640, 150);
  EXPECT_LT(panel.x + panel.y + panel.z, 0.6f);
  EXPECT_LT(inspector.x + inspector.y + inspector.z, 0.6f);
  EXPECT_GT(view.x + view.y + view.z, 1.5f);
}

}  // namespace
}  // namespace lf::test
