/*
 * Lays out a small scene, draws it through UiSystem and checks the positions, vertex counts and
 * colours that reach ImGui's background draw list. The UI screen is 540 x 960 pixels and the ImGui
 * display 270 x 480 units, so coordinates halve on the way. DrawFrame returns a reference to
 * ImGui's own list, which the next frame refills.
 */
#include "engine/ui/UiPainter.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include "engine/ui/RichTextLabel.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiTestScene.h"

namespace lf {
namespace {

// Draws through a real ImGui context without a renderer backend and reads the vertices back.
// The display is half the screen's pixels, as on a high-density window.
class UiPainterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ImGui::CreateContext();
    // Keeps ImGui from reading or writing a settings file during the tests.
    ImGui::GetIO().IniFilename = nullptr;
    ui.ui.LoadFonts();
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // No renderer backend is there to ask for the font atlas, so it is built here, after LoadFonts
    // has added the fonts.
    ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    ImGui::GetIO().DisplaySize = ImVec2(270.0f, 480.0f);
    ImGui::GetIO().DeltaTime = 1.0f / 60.0f;
  }
  void TearDown() override { ImGui::DestroyContext(); }

  const ImDrawList& DrawFrame() {
    ImGui::NewFrame();
    ui.ui.Draw(ui.scene);
    ImGui::Render();
    return *ImGui::GetBackgroundDrawList();
  }

  test::UiTestScene ui;
};

TEST_F(UiPainterTest, ImagesLandOnTheirRectInDisplayUnits) {
  GameObject* bar = ui.Widget("Bar", {100, 200}, {200, 40});
  auto* image = bar->AddComponent<Image>();
  image->type = ImageType::Filled;
  image->SetFillAmount(0.5f);
  const ImDrawList& list = DrawFrame();
  ASSERT_EQ(list.VtxBuffer.Size, 4);
  // Pixels (100, 200)..(200, 240) are display units (50, 100)..(100, 120).
  EXPECT_FLOAT_EQ(list.VtxBuffer[0].pos.x, 50.0f);
  EXPECT_FLOAT_EQ(list.VtxBuffer[0].pos.y, 100.0f);
  EXPECT_FLOAT_EQ(list.VtxBuffer[2].pos.x, 100.0f);
  EXPECT_FLOAT_EQ(list.VtxBuffer[2].pos.y, 120.0f);
}

TEST_F(UiPainterTest, TextIsDrawnInsideItsRectAndOutlinesAddCopies) {
  GameObject* money = ui.Widget("Money", {0, 0}, {540, 100});
  auto* label = money->AddComponent<TextLabel>();
  label->SetText("12,345");
  label->fontSize = 60.0f;
  label->bold = true;
  const ImDrawList& plain = DrawFrame();
  // Copied out now, since `plain` refers to the list that the second DrawFrame refills.
  int plainVertices = plain.VtxBuffer.Size;
  EXPECT_EQ(plainVertices, 6 * 4) << "one quad per glyph";
  float minX = 1e9f, maxX = -1e9f;
  for (const ImDrawVert& v : plain.VtxBuffer) {
    minX = std::min(minX, v.pos.x);
    maxX = std::max(maxX, v.pos.x);
  }
  EXPECT_NEAR((minX + maxX) * 0.5f, 135.0f, 6.0f) << "centred on the 270-unit-wide display";

  label->outlineWidth = 2.0f;
  // The text itself plus eight outline copies: 24 vertices become 216.
  EXPECT_EQ(DrawFrame().VtxBuffer.Size, plainVertices * 9);
}

TEST_F(UiPainterTest, RichTextRunsAreDrawnInTheirOwnColours) {
  GameObject* hp = ui.Widget("Health", {0, 0}, {300, 80});
  hp->AddComponent<RichTextLabel>()->SetText("<color=#ff0000>7</color>8");
  const ImDrawList& list = DrawFrame();
  // Two glyphs of four vertices each. The tags draw nothing, so vertex 4 is the first of the "8".
  ASSERT_EQ(list.VtxBuffer.Size, 8);
  EXPECT_EQ(list.VtxBuffer[0].col, IM_COL32(255, 0, 0, 255));
  EXPECT_EQ(list.VtxBuffer[4].col, IM_COL32(255, 255, 255, 255));
}

TEST_F(UiPainterTest, PressedButtonsAreTinted) {
  Button* button = ui.AddButton("B", {0, 0}, {100, 100});
  EXPECT_EQ(DrawFrame().VtxBuffer[0].col, IM_COL32(255, 255, 255, 255));
  ui.Press({50, 50});
  // The expected tint goes through ImGui's own conversion, so both sides round to 8 bits alike.
  EXPECT_EQ(DrawFrame().VtxBuffer[0].col, ImGui::ColorConvertFloat4ToU32(ImVec4(0.78f, 0.78f, 0.78f, 1.0f)));
  ui.Release({50, 50});
  button->interactable = false;
  EXPECT_EQ(DrawFrame().VtxBuffer[0].col, ImGui::ColorConvertFloat4ToU32(ImVec4(0.62f, 0.62f, 0.62f, 0.8f)));
}

}  // namespace
}  // namespace lf
