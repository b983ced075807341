/*
 * Checks what a sprite holds once it is made: its pixels, size, slice border and version, and the
 * log lines left on the way. Sprites come either from MakeShape or from filling in the fields and
 * calling OnLoaded, and are read back through PixelAt. The fixture gives each test a temporary
 * folder and its own log capture, so a test can demand an exact number of lines.
 */
#include "engine/ui/Sprite.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "support/LogCapture.h"

namespace lf {
namespace {

using test::LogCapture;

// Mean alpha over the whole sprite, from 0 for empty to 1 for full. It divides by the pixel count,
// so the sprite needs at least one pixel.
float Coverage(const Sprite& s) {
  float sum = 0.0f;
  for (int y = 0; y < s.PixelHeight(); ++y)
    for (int x = 0; x < s.PixelWidth(); ++x) sum += s.PixelAt(x, y).a;
  return sum / static_cast<float>(s.PixelWidth() * s.PixelHeight());
}

class SpriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fixture's address is part of the name, so two fixtures alive in one process never share
    // a folder.
    dir_ = std::filesystem::temp_directory_path() /
           ("lanefire-sprite-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            std::to_string(reinterpret_cast<uintptr_t>(this)));
    std::filesystem::create_directories(dir_);
  }
  // GoogleTest calls this after a failed ASSERT too, so the folder does not outlive a failing
  // test.
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
  LogCapture log_;
};

TEST_F(SpriteTest, CodeMadeShapesHaveTheirOutline) {
  Sprite circle = Sprite::MakeShape(SpriteShape::Circle, 64, 64);
  EXPECT_EQ(circle.PixelAt(32, 32).a, 1.0f);
  EXPECT_EQ(circle.PixelAt(0, 0).a, 0.0f);
  // A circle of radius 32 in a 64 by 64 square fills pi * 32 * 32 / (64 * 64), which is pi / 4 or
  // about 0.785.
  EXPECT_NEAR(Coverage(circle), 3.14159f / 4.0f, 0.01f);
  EXPECT_EQ(circle.PixelAt(0, 0).r, 1.0f) << "transparent pixels keep the colour for clean filtering";

  Sprite rounded = Sprite::MakeShape(SpriteShape::RoundedRect, 64, 32, 12.0f);
  EXPECT_EQ(rounded.PixelAt(0, 0).a, 0.0f) << "the corner is cut";
  EXPECT_EQ(rounded.PixelAt(32, 0).a, 1.0f) << "the straight edge is full";
  EXPECT_EQ(rounded.SliceBorder(), 12.0f);

  Sprite ring = Sprite::MakeShape(SpriteShape::Ring, 64, 64, 0.0f, 8.0f);
  EXPECT_EQ(ring.PixelAt(32, 32).a, 0.0f);
  // Row 3 lies within the 8 pixel band at the top, while the centre is far inside the hole.
  EXPECT_EQ(ring.PixelAt(32, 3).a, 1.0f);
}

// A glow along every edge that fades softly toward the middle, where the picture stays clear;
// drawn sliced, its band keeps its depth however large the image.
TEST_F(SpriteTest, VignetteGlowsAtTheEdgesAndIsClearInTheMiddle) {
  Sprite v = Sprite::MakeShape(SpriteShape::Vignette, 200, 200, 0.0f, 80.0f);
  EXPECT_EQ(v.PixelAt(100, 100).a, 0.0f);
  EXPECT_EQ(v.PixelAt(100, 120).a, 0.0f) << "deeper than the band";
  float previous = 1.0f;
  for (int x : {0, 10, 20, 40, 60, 79}) {
    SCOPED_TRACE(x);
    float a = v.PixelAt(x, 100).a;
    EXPECT_LT(a, previous + 1e-6f) << "it fades from the edge inward";
    previous = a;
  }
  EXPECT_GT(v.PixelAt(0, 100).a, 0.95f);
  // A straight-line fade over 80 pixels would still be at about 0.25 here, so this bound rejects
  // it.
  EXPECT_LT(v.PixelAt(60, 100).a, 0.1f) << "it eases out instead of ending on a line";
  EXPECT_GT(v.PixelAt(0, 0).a, 0.95f) << "the corners glow too";
  EXPECT_EQ(v.SliceBorder(), 80.0f);
}

TEST_F(SpriteTest, EveryIconDrawsSomethingButNotEverything) {
  // The name table sets the end of the loop and is indexed by enum value, so a shape added with
  // its name is covered without touching this test.
  const int shapes = static_cast<int>(std::size(EnumNames<SpriteShape>::names));
  for (int shape = static_cast<int>(SpriteShape::Triangle); shape < shapes; ++shape) {
    Sprite icon = Sprite::MakeShape(static_cast<SpriteShape>(shape), 48, 48);
    float c = Coverage(icon);
    EXPECT_GT(c, 0.1f) << EnumNames<SpriteShape>::names[shape];
    EXPECT_LT(c, 0.9f) << EnumNames<SpriteShape>::names[shape];
  }
}

TEST_F(SpriteTest, OutOfRangeSizeIsClampedAndLogged) {
  Sprite s;
  s.name = "huge";
  s.width = 100000;
  s.height = 0;
  s.OnLoaded();
  EXPECT_EQ(s.PixelWidth(), 1024);
  EXPECT_EQ(s.PixelHeight(), 1);
  // Both sides are out of range, yet they share a single log line.
  ASSERT_EQ(log_.Lines().size(), 1u);
  EXPECT_TRUE(log_.Mentions("huge"));
}


TEST_F(SpriteTest, LoadsAPngRelativeToTheFileRoot) {
  const unsigned char pixels[2 * 1 * 4] = {255, 0, 0, 255, 0, 0, 255, 128};
  std::string path = (dir_ / "two.png").string();
  ASSERT_TRUE(stbi_write_png(path.c_str(), 2, 1, 4, pixels, 8));
  // The root is static and so shared by all sprites. It is set back right after the load, because
  // this folder is gone once the test ends.
  Sprite::SetFileRoot(dir_.string());
  Sprite s;
  s.file = "two.png";
  uint64_t before = s.Version();
  s.OnLoaded();
  Sprite::SetFileRoot("");
  EXPECT_EQ(s.PixelWidth(), 2);
  EXPECT_EQ(s.PixelHeight(), 1);
  EXPECT_EQ(s.PixelAt(0, 0), Vec4(1, 0, 0, 1));
  EXPECT_NEAR(s.PixelAt(1, 0).a, 128.0f / 255.0f, 1e-6f);
  EXPECT_NE(s.Version(), before) << "new pixels, new version";
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(SpriteTest, UnreadableFilesFallBackToWhiteAndSaySo) {
  std::string garbage = (dir_ / "garbage.png").string();
  if (FILE* f = std::fopen(garbage.c_str(), "wb")) {
    std::fputs("not a png at all", f);
    std::fclose(f);
  }
  for (const std::string& file : {(dir_ / "missing.png").string(), garbage}) {
    // The capture lasts for the whole test, so without this the second file would see two lines.
    log_.Clear();
    Sprite s;
    s.name = "face";
    s.file = file;
    s.OnLoaded();
    EXPECT_EQ(s.PixelWidth(), 1) << file;
    EXPECT_EQ(s.PixelAt(0, 0), Vec4(1.0f)) << file;
    ASSERT_EQ(log_.Lines().size(), 1u) << file;
    EXPECT_NE(log_.Lines()[0].message.find("face"), std::string::npos);
    EXPECT_NE(log_.Lines()[0].message.find(file), std::string::npos);
  }
}

TEST_F(SpriteTest, CopiesAreDistinctForGpuCaches) {
  Sprite a = Sprite::MakeShape(SpriteShape::Circle, 8, 8);
  Sprite b = a;
  EXPECT_NE(a.Version(), b.Version());
}

}  // namespace
}  // namespace lf
