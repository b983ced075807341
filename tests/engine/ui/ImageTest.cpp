/*
 * Sets up images in different modes, has BuildMesh fill a UiMesh for a given rect and scale, and
 * checks the area, vertex positions and uvs that come out. The fill amount is also tested alone,
 * since it decides how much of a filled image is drawn.
 */
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace lf {
namespace {

TEST(Image, FillAmountStaysWithinZeroAndOne) {
  struct Case {
    float set;
    float expected;
  };
  // Finite values are clamped to the nearer end, but NaN and infinity both become 0, so infinity
  // does not act as a very large 1.5.
  const Case cases[] = {{0.25f, 0.25f}, {-0.5f, 0.0f}, {1.5f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                        {std::numeric_limits<float>::infinity(), 0.0f}};
  Image image;
  for (const Case& c : cases) {
    image.SetFillAmount(c.set);
    EXPECT_EQ(image.FillAmount(), c.expected) << "set " << c.set;
  }
}

TEST(Image, FilledImageDrawsOnlyItsFilledPart) {
  Image image;
  image.type = ImageType::Filled;
  image.fillMethod = FillMethod::Horizontal;
  UiRect rect{{10.0f, 20.0f}, {210.0f, 60.0f}};
  for (float amount : {0.0f, 0.3f, 1.0f}) {
    image.SetFillAmount(amount);
    UiMesh mesh;
    image.BuildMesh(rect, 1.0f, mesh);
    EXPECT_NEAR(mesh.Area(), 200.0f * 40.0f * amount, 0.01f) << amount;
  }
}

TEST(Image, SlicedImageKeepsTheSpriteBorderAtReferenceSize) {
  Sprite rounded = Sprite::MakeShape(SpriteShape::RoundedRect, 64, 64, 16.0f);
  Image image;
  image.sprite = AssetRef<Sprite>(&rounded);
  image.type = ImageType::Sliced;
  UiMesh mesh;
  image.BuildMesh(UiRect{{0.0f, 0.0f}, {300.0f, 100.0f}}, 2.0f, mesh);
  // Nine cells with four vertices each; neighbouring cells do not share vertices.
  ASSERT_EQ(mesh.vertices.size(), 9u * 4u);
  // The top-left cell is the corner: 16 sprite pixels at scale 2, uv up to 16 / 64.
  EXPECT_EQ(mesh.vertices[2].position, Vec2(32.0f, 32.0f));
  EXPECT_EQ(mesh.vertices[2].uv, Vec2(0.25f, 0.25f));
  EXPECT_FLOAT_EQ(mesh.Area(), 300.0f * 100.0f);
}

TEST(Image, PreserveAspectFitsTheSpriteInsideTheRect) {
  Sprite wide = Sprite::MakeShape(SpriteShape::Solid, 64, 32);
  Image image;
  image.sprite = AssetRef<Sprite>(&wide);
  image.preserveAspect = true;
  UiMesh mesh;
  image.BuildMesh(UiRect{{0.0f, 0.0f}, {100.0f, 100.0f}}, 1.0f, mesh);
  // The sprite is 2:1, so width is the limit: 100 wide makes it 50 high, and the spare 50 is split
  // into 25 above and 25 below.
  EXPECT_EQ(mesh.vertices[0].position, Vec2(0.0f, 25.0f));
  EXPECT_EQ(mesh.vertices[2].position, Vec2(100.0f, 75.0f));
}

}  // namespace
}  // namespace lf
