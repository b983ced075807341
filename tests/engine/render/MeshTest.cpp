/*
 * Builds meshes from single shapes and from part lists, then checks the generated vertices, the
 * sub-mesh runs, the clamping of inputs and the version counter. Vertices are read as a plain
 * triangle list, three in a row for each triangle, with no index buffer. One table of shapes feeds
 * both the parameterised test and the loop over solids.
 */
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <string>

namespace lf {
namespace {

struct ShapeCase {
  const char* name;
  MeshShape shape;
  Vec3 size;
  float bevel;
  bool closed;  // a solid: every face looks away from the centre
};

// Plane and Quad have zero size along the axis they face, so the size check holds their vertices
// within 1e-4 of the origin on that axis.
const ShapeCase kShapes[] = {
    {"Box", MeshShape::Box, {1.0f, 2.0f, 3.0f}, 0.0f, true},
    {"BevelledBox", MeshShape::Box, {1.0f, 0.5f, 2.0f}, 0.1f, true},
    {"Sphere", MeshShape::Sphere, {1.0f, 1.0f, 1.0f}, 0.0f, true},
    {"Cylinder", MeshShape::Cylinder, {0.5f, 2.0f, 0.5f}, 0.0f, true},
    {"Capsule", MeshShape::Capsule, {0.6f, 2.0f, 0.6f}, 0.0f, true},
    {"Cone", MeshShape::Cone, {1.0f, 1.5f, 1.0f}, 0.0f, true},
    {"Plane", MeshShape::Plane, {4.0f, 0.0f, 10.0f}, 0.0f, false},
    {"Quad", MeshShape::Quad, {2.0f, 1.0f, 0.0f}, 0.0f, false},
};

class MeshShapeTest : public ::testing::TestWithParam<ShapeCase> {};

// Winding decides which side the renderer culls, so each triangle's winding must agree with
// its stored normal, and solids must face outward; all vertices stay inside the given size.
TEST_P(MeshShapeTest, FacesOutwardWithMatchingWindingWithinItsSize) {
  const ShapeCase& c = GetParam();
  auto mesh = Mesh::Make(c.shape, c.size, 10, c.bevel);
  const auto& v = mesh->Vertices();
  ASSERT_GT(v.size(), 0u);
  ASSERT_EQ(v.size() % 3, 0u);
  ASSERT_EQ(mesh->SubMeshes().size(), 1u);
  EXPECT_EQ(mesh->SubMeshes()[0].count, v.size());
  // Half the size plus a margin for rounding: the 1 x 2 x 3 box may reach 0.5001, 1.0001 and
  // 1.5001 on its axes.
  Vec3 half = c.size * 0.5f + Vec3(1e-4f);
  for (size_t i = 0; i < v.size(); i += 3) {
    Vec3 a = v[i].position, b = v[i + 1].position, d = v[i + 2].position;
    // A triangle without area would give NaN here and fail the comparison below, so degenerate
    // faces are caught too.
    Vec3 winding = glm::normalize(glm::cross(b - a, d - a));
    EXPECT_NEAR(glm::dot(winding, v[i].normal), 1.0f, 1e-3f) << c.name << " triangle " << i / 3;
    EXPECT_EQ(v[i].normal, v[i + 1].normal) << "flat shading: one normal per face";
    // A flat shape passes through the origin, so the dot product of its normal and a triangle's
    // centre is about 0 and its sign says nothing.
    if (c.closed) {
      EXPECT_GT(glm::dot(v[i].normal, (a + b + d) / 3.0f), 0.0f) << c.name << " triangle " << i / 3;
    }
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(glm::all(glm::lessThanEqual(glm::abs(v[i + k].position), half))) << c.name;
  }
  EXPECT_LE(mesh->BoundsRadius(), glm::length(half));
}

// The row names become test name suffixes, so each must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Shapes, MeshShapeTest, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

// The area-weighted normals of a closed surface cancel out; a hole or a flipped face shows.
TEST(Mesh, SolidsAreClosed) {
  for (const ShapeCase& c : kShapes) {
    if (!c.closed) continue;
    auto mesh = Mesh::Make(c.shape, c.size, 10, c.bevel);
    const auto& v = mesh->Vertices();
    // The cross products are left unnormalised: each is twice its triangle's area long, which
    // supplies the weighting.
    Vec3 sum(0.0f);
    for (size_t i = 0; i < v.size(); i += 3)
      sum += glm::cross(v[i + 1].position - v[i].position, v[i + 2].position - v[i].position);
    EXPECT_LT(glm::length(sum), 1e-3f) << c.name;
  }
}

TEST(Mesh, FlatShapesFaceTheirDocumentedSide) {
  EXPECT_EQ(Mesh::Make(MeshShape::Plane)->Vertices()[0].normal, Vec3(0.0f, 1.0f, 0.0f));
  EXPECT_EQ(Mesh::Make(MeshShape::Quad)->Vertices()[0].normal, Vec3(0.0f, 0.0f, -1.0f));
}

TEST(Mesh, PartsGoToTheirSlotsInOrder) {
  // A road: surface in slot 1, borders in slot 0, listed in any order.
  auto mesh = Mesh::Make({
      {MeshShape::Plane, Vec3(0.0f), Vec3(0.0f), Vec3(6.0f, 1.0f, 20.0f), 12, 0.0f, 1},
      {MeshShape::Box, Vec3(-3.25f, 0.1f, 0.0f), Vec3(0.0f), Vec3(0.5f, 0.2f, 20.0f), 12, 0.0f, 0},
      {MeshShape::Box, Vec3(3.25f, 0.1f, 0.0f), Vec3(0.0f, 90.0f, 0.0f), Vec3(0.5f, 0.2f, 0.5f), 12, 0.0f, 0},
  });
  const auto& runs = mesh->SubMeshes();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].first, 0u);
  // An unbevelled box is 12 triangles, or 36 vertices, so slot 0 takes vertices 0 to 71 and the
  // plane's 6 start at 72.
  EXPECT_EQ(runs[0].count, 2u * 36u);
  EXPECT_EQ(runs[1].first, runs[0].count);
  EXPECT_EQ(runs[1].count, 6u);
  const auto& v = mesh->Vertices();
  // The boxes are 0.5 wide and centred 3.25 out, so their inner faces lie at 3.0. The one turned
  // by 90 degrees is square seen from above and keeps that width.
  for (uint32_t i = 0; i < runs[0].count; ++i) EXPECT_GT(std::abs(v[i].position.x), 2.9f) << "borders sit at the sides";
  EXPECT_NEAR(mesh->BoundsCenter().x, 0.0f, 1e-4f);
}

TEST(Mesh, OutOfRangeNumbersAreClampedNotTrusted) {
  auto mesh = Mesh::Make({{MeshShape::Sphere, Vec3(0.0f), Vec3(0.0f), Vec3(1.0f), 1000, -1.0f, 99}});
  // Slot 99 ends up in the last allowed slot, and the list still has an entry for each slot below
  // it.
  EXPECT_EQ(mesh->SubMeshes().size(), static_cast<size_t>(Mesh::kMaxSlots));
  EXPECT_LE(mesh->TriangleCount(), static_cast<size_t>(Mesh::kMaxSegments * Mesh::kMaxSegments));
  auto thin = Mesh::Make(MeshShape::Cylinder, Vec3(1.0f), 0);
  // The 0 segments are raised to kMinSegments. With n sides the wall has 2n triangles and each cap
  // n, 4n in total.
  EXPECT_EQ(thin->TriangleCount(), 4u * Mesh::kMinSegments) << "three sides: two triangles each plus two caps";
}

TEST(Mesh, RebuildRaisesTheVersionForTheRenderer) {
  auto mesh = Mesh::Make(MeshShape::Box);
  uint64_t before = mesh->Version();
  mesh->size = Vec3(2.0f);
  mesh->Build();
  EXPECT_GT(mesh->Version(), before);
  EXPECT_NE(Mesh::Make(MeshShape::Box)->Uid(), mesh->Uid());
}

}  // namespace
}  // namespace lf
