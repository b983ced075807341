#pragma once
// Mesh: low-poly, flat-shaded geometry made in code from simple shapes. A mesh is one shape,
// or a list of parts (each a shape with its own pose, size and material slot) that content
// composes into one piece, such as a road plane with border and surface in two slots, or a
// tree with trunk and crown. Every triangle has its own vertices and its face normal, which
// gives the faceted look; sizes are full extents in local units, centred on the origin.
//
// Geometry is built by Build() (content calls OnLoaded, which builds); the renderer uploads it
// on first use and again whenever Version() changes.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Types.h"
#include "engine/scene/Asset.h"

namespace lf {

enum class MeshShape {
  Box,       // size x, y, z; `bevel` cuts its edges
  Plane,     // size x by z, facing +y
  Sphere,    // an ellipsoid with diameters x, y, z
  Cylinder,  // along y: height y, diameters x and z
  Capsule,   // along y: total height y, diameters x and z, rounded ends
  Cone,      // along y: base at -y/2, apex at +y/2
  Quad,      // size x by y, facing -z (toward a camera that looks along +z)
};

template <>
struct EnumNames<MeshShape> {
  static constexpr const char* names[] = {"Box", "Plane", "Sphere", "Cylinder", "Capsule", "Cone", "Quad"};
};

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
};

// A contiguous run of vertices drawn with one material slot.
struct SubMesh {
  uint32_t first = 0;
  uint32_t count = 0;
};

struct MeshPart {
  MeshShape shape = MeshShape::Box;
  Vec3 position{0.0f};  // local offset of the part's centre
  Vec3 rotation{0.0f};  // Euler degrees
  Vec3 size{1.0f};
  int segments = 12;    // sides of round shapes, 3..64
  float bevel = 0.0f;   // boxes: width of the cut along each edge, in units
  int slot = 0;         // material slot, 0..15

  void VisitFields(FieldVisitor& v);
};

class Mesh final : public Asset {
 public:
  static constexpr int kMinSegments = 3;
  static constexpr int kMaxSegments = 64;
  static constexpr int kMaxSlots = 16;

  // One shape, used when `parts` is empty.
  MeshShape shape = MeshShape::Box;
  Vec3 size{1.0f};
  int segments = 12;
  float bevel = 0.0f;
  // Several shapes in one mesh; a part's slot is the index of its material.
  std::vector<MeshPart> parts;

  void VisitFields(FieldVisitor& v) override;
  void OnLoaded() override { Build(); }

  // Makes the geometry from the fields; out-of-range numbers are clamped (and logged).
  void Build();

  static std::unique_ptr<Mesh> Make(MeshShape shape, Vec3 size = Vec3(1.0f), int segments = 12, float bevel = 0.0f);
  static std::unique_ptr<Mesh> Make(std::vector<MeshPart> parts);

  const std::vector<MeshVertex>& Vertices() const { return vertices_; }
  const std::vector<SubMesh>& SubMeshes() const { return subMeshes_; }
  size_t TriangleCount() const { return vertices_.size() / 3; }
  // A sphere around all vertices, in local units.
  Vec3 BoundsCenter() const { return boundsCenter_; }
  float BoundsRadius() const { return boundsRadius_; }

  // Unique per mesh object, and a counter that grows on every Build.
  uint64_t Uid() const { return uid_; }
  uint64_t Version() const { return version_; }

 private:
  std::vector<MeshVertex> vertices_;
  std::vector<SubMesh> subMeshes_;
  Vec3 boundsCenter_{0.0f};
  float boundsRadius_ = 0.0f;
  uint64_t uid_ = NextUid();
  uint64_t version_ = 0;

  static uint64_t NextUid();
};

template <>
struct AssetKind<Mesh> {
  static constexpr const char* name = "mesh";
};

}  // namespace lf
