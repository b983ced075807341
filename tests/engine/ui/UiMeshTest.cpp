/*
 * Fills one rectangle by different methods and amounts and checks the geometry that AddFilled
 * leaves in the mesh. The table test compares the total area with the expected share of the rect.
 * The other two read vertices, because the area alone cannot tell which side was filled.
 */
#include "engine/ui/UiMesh.h"

#include <gtest/gtest.h>

namespace lf {
namespace {

const UiRect kRect{{100.0f, 200.0f}, {300.0f, 300.0f}};  // 200 x 100
const UiRect kFullUv{Vec2(0.0f), Vec2(1.0f)};

struct FillCase {
  const char* name;
  FillMethod method;
  float amount;
  // The part of the rect expected after clamping: an amount of 3 fills all of it, -1 nothing.
  float areaShare;
};

TEST(UiMesh, FillCoversItsShareOfTheRect) {
  const FillCase cases[] = {
      {"horizontal empty", FillMethod::Horizontal, 0.0f, 0.0f},
      {"horizontal half", FillMethod::Horizontal, 0.5f, 0.5f},
      {"vertical quarter", FillMethod::Vertical, 0.25f, 0.25f},
      {"vertical above one", FillMethod::Vertical, 3.0f, 1.0f},
      {"radial empty", FillMethod::Radial, 0.0f, 0.0f},
      {"radial quarter", FillMethod::Radial, 0.25f, 0.25f},
      {"radial half", FillMethod::Radial, 0.5f, 0.5f},
      {"radial three quarters", FillMethod::Radial, 0.75f, 0.75f},
      {"radial full", FillMethod::Radial, 1.0f, 1.0f},
      {"radial below zero", FillMethod::Radial, -1.0f, 0.0f},
  };
  for (const FillCase& c : cases) {
    UiMesh mesh;
    mesh.AddFilled(kRect, kFullUv, c.method, c.amount);
    EXPECT_NEAR(mesh.Area(), 200.0f * 100.0f * c.areaShare, 0.5f) << c.name;
  }
}

TEST(UiMesh, HorizontalFillGrowsFromTheLeftAndVerticalFromTheBottom) {
  UiMesh h;
  h.AddFilled(kRect, kFullUv, FillMethod::Horizontal, 0.25f);
  EXPECT_EQ(h.vertices[0].position, Vec2(100.0f, 200.0f));
  EXPECT_EQ(h.vertices[2].position, Vec2(150.0f, 300.0f));
  EXPECT_EQ(h.vertices[2].uv, Vec2(0.25f, 1.0f)) << "the sprite is cut, not squeezed";

  UiMesh v;
  v.AddFilled(kRect, kFullUv, FillMethod::Vertical, 0.25f);
  // y grows downwards, so the bottom quarter of 200..300 starts at 300 - 25 = 275, and its v at 1
  // - 0.25 = 0.75.
  EXPECT_EQ(v.vertices[0].position, Vec2(100.0f, 275.0f));
  EXPECT_EQ(v.vertices[0].uv, Vec2(0.0f, 0.75f));
}

// The swept part of a radial fill lies on the side the sweep turns to.
TEST(UiMesh, RadialFillStartsAtTheTopAndTurnsClockwiseOnScreen) {
  // A plain vertex average is enough here: a fifth of a turn is 72 degrees, so the swept part
  // stays on one side of the vertical centre line.
  auto centroidX = [](const UiMesh& m) {
    float sum = 0.0f;
    for (const UiVertex& v : m.vertices) sum += v.position.x;
    return sum / static_cast<float>(m.vertices.size());
  };
  UiMesh cw, ccw;
  cw.AddFilled(kRect, kFullUv, FillMethod::Radial, 0.2f, true);
  ccw.AddFilled(kRect, kFullUv, FillMethod::Radial, 0.2f, false);
  EXPECT_GT(centroidX(cw), kRect.Center().x) << "clockwise from the top goes right first";
  EXPECT_LT(centroidX(ccw), kRect.Center().x);
  EXPECT_EQ(cw.vertices[1].position, Vec2(200.0f, 200.0f)) << "starts straight up from the centre";
}

}  // namespace
}  // namespace lf
