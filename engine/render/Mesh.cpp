/*
 * Turns shape parameters into flat-shaded triangle lists. Build copies the parts, or makes one
 * from the mesh's own fields, clamps them, and slot by slot has BuildPart append them to one
 * vertex array. BuildPart makes a shape around the origin through ShapeBuilder, then turns and
 * moves the vertices it added. Bounds are measured on the finished vertices. Changing a field
 * leaves the geometry as it was until Build runs again.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/math/MathUtil.h"

namespace lf {

namespace {

constexpr float kPi = 3.14159265358979f;

// Collects the triangles of one part in its own frame. Every shape is convex around the
// origin except the flat ones, so a triangle is turned to face away from the origin (or
// along the given normal), which keeps the winding right however it was listed.
class ShapeBuilder {
 public:
  explicit ShapeBuilder(std::vector<MeshVertex>& out) : out_(out) {}

  void Triangle(Vec3 a, Vec3 b, Vec3 c, Vec3 outward) {
    Vec3 n = glm::cross(b - a, c - a);
    float length = glm::length(n);
    // The cross product's length is twice the triangle's area; leaving here also keeps the
    // division below from putting NaN in the normal.
    if (length < 1e-9f) return;  // degenerate slivers at poles and apexes
    n /= length;
    // Only the sign against `outward` counts, not its length. Swapping b and c reverses the
    // winding, so the normal is negated with it.
    if (glm::dot(n, outward) < 0.0f) {
      std::swap(b, c);
      n = -n;
    }
    for (Vec3 p : {a, b, c}) out_.push_back({p, n, PlanarUv(p, n)});
  }
  // The centroid stands in for the outward direction, which works only while the shape surrounds
  // the origin, so triangles must be made before the part's position is applied.
  void Triangle(Vec3 a, Vec3 b, Vec3 c) { Triangle(a, b, c, (a + b + c) / 3.0f); }
  void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward) {
    Triangle(a, b, c, outward);
    Triangle(a, c, d, outward);
  }
  void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) { Quad(a, b, c, d, (a + b + c + d) / 4.0f); }

 private:
  // Projects onto the plane the face is most parallel to; enough for simple tiling textures.
  static Vec2 PlanarUv(Vec3 p, Vec3 n) {
    // The 0.5 maps a unit-sized shape to 0..1: x from -0.5 to 0.5 gives 0 to 1. Larger shapes run
    // past that range, so the texture has to repeat.
    Vec3 a = glm::abs(n);
    if (a.y >= a.x && a.y >= a.z) return {p.x + 0.5f, p.z + 0.5f};
    if (a.x >= a.z) return {p.z + 0.5f, p.y + 0.5f};
    return {p.x + 0.5f, p.y + 0.5f};
  }
  std::vector<MeshVertex>& out_;
};

void BuildBox(ShapeBuilder& b, Vec3 h, float bevel) {
  // Stays under the smallest half extent so the inner box cannot turn inside out: with half
  // extents of 0.5 a bevel of 2 becomes 0.495 and leaves 0.005.
  float limit = std::min({h.x, h.y, h.z}) * 0.99f;
  float e = std::clamp(bevel, 0.0f, limit);
  Vec3 in = h - Vec3(e);  // the inner box the cuts leave at full extent
  // Faces.
  for (int axis = 0; axis < 3; ++axis) {
    int u = (axis + 1) % 3, v = (axis + 2) % 3;
    for (float s : {-1.0f, 1.0f}) {
      Vec3 corner[4];
      // The corners go around the rectangle in order, because Quad splits it along the diagonal
      // from corner 0 to corner 2.
      const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
      for (int i = 0; i < 4; ++i) {
        corner[i][axis] = s * h[axis];
        corner[i][u] = su[i] * in[u];
        corner[i][v] = sv[i] * in[v];
      }
      Vec3 outward(0.0f);
      outward[axis] = s;
      b.Quad(corner[0], corner[1], corner[2], corner[3], outward);
    }
  }
  if (e <= 0.0f) return;
  // Edge strips between two faces, along the third axis.
  for (int a = 0; a < 3; ++a) {
    int c = (a + 1) % 3, third = (a + 2) % 3;
    for (float sa : {-1.0f, 1.0f})
      for (float sc : {-1.0f, 1.0f}) {
        Vec3 p[4];
        for (int i = 0; i < 4; ++i) {
          float st = i < 2 ? -1.0f : 1.0f;
          // Points 0 and 3 lie on the face across axis a, 1 and 2 on the face across axis c; with
          // st running -, -, +, + the four go around the strip in order.
          bool onA = i == 0 || i == 3;
          p[i][a] = sa * (onA ? h[a] : in[a]);
          p[i][c] = sc * (onA ? in[c] : h[c]);
          p[i][third] = st * in[third];
        }
        Vec3 outward(0.0f);
        outward[a] = sa;
        outward[c] = sc;
        b.Quad(p[0], p[1], p[2], p[3], outward);
      }
  }
  // Corner triangles.
  for (float sx : {-1.0f, 1.0f})
    for (float sy : {-1.0f, 1.0f})
      for (float sz : {-1.0f, 1.0f}) {
        Vec3 s(sx, sy, sz);
        b.Triangle(s * Vec3(h.x, in.y, in.z), s * Vec3(in.x, h.y, in.z), s * Vec3(in.x, in.y, h.z), s);
      }
}

// A ring of points around y at height y, radii rx and rz.
Vec3 RingPoint(int i, int sides, float rx, float rz, float y) {
  float angle = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides);
  return {std::cos(angle) * rx, y, std::sin(angle) * rz};
}

// A surface of revolution through profile points (radius factor, height), bottom to top;
// flat caps close open ends.
void BuildLathe(ShapeBuilder& b, const std::vector<Vec2>& profile, int sides, float rx, float rz) {
  for (size_t k = 0; k + 1 < profile.size(); ++k) {
    Vec2 lo = profile[k], hi = profile[k + 1];
    for (int i = 0; i < sides; ++i) {
      Vec3 a = RingPoint(i, sides, rx * lo.x, rz * lo.x, lo.y);
      Vec3 c = RingPoint(i + 1, sides, rx * lo.x, rz * lo.x, lo.y);
      Vec3 d = RingPoint(i + 1, sides, rx * hi.x, rz * hi.x, hi.y);
      Vec3 e = RingPoint(i, sides, rx * hi.x, rz * hi.x, hi.y);
      // A zero radius shrinks one edge of the quad to a point (a and c at the low end, d and e at
      // the high end), so one triangle covers it.
      if (lo.x <= 0.0f) {
        b.Triangle(a, d, e);
      } else if (hi.x <= 0.0f) {
        b.Triangle(a, c, d);
      } else {
        b.Quad(a, c, d, e);
      }
    }
  }
  for (Vec2 end : {profile.front(), profile.back()}) {
    if (end.x <= 0.0f) continue;
    Vec3 centre(0.0f, end.y, 0.0f);
    // The sign of the height tells the bottom cap from the top one, which relies on profiles
    // centred on y = 0.
    Vec3 outward(0.0f, end.y >= 0.0f ? 1.0f : -1.0f, 0.0f);
    for (int i = 0; i < sides; ++i)
      b.Triangle(centre, RingPoint(i, sides, rx * end.x, rz * end.x, end.y),
                 RingPoint(i + 1, sides, rx * end.x, rz * end.x, end.y), outward);
  }
}

void BuildSphere(ShapeBuilder& b, Vec3 h, int sides) {
  // Three sides still get two rings, hence a pole, a waist and a pole; 12 sides get six rings, 30
  // degrees apart.
  int rings = std::max(2, sides / 2);
  std::vector<Vec2> profile;
  for (int k = 0; k <= rings; ++k) {
    float polar = kPi * static_cast<float>(k) / static_cast<float>(rings);  // 0 at the bottom
    profile.push_back({std::sin(polar), -std::cos(polar) * h.y});
  }
  // The float sine of pi is not exactly zero. An exact zero makes BuildLathe use single triangles
  // at the poles and skip the caps.
  profile.front().x = profile.back().x = 0.0f;
  BuildLathe(b, profile, sides, h.x, h.z);
}

void BuildCapsule(ShapeBuilder& b, Vec3 h, int sides) {
  // The rounded ends take the smaller radius; a capsule shorter than its width is a sphere.
  float r = std::min(h.x, h.z);
  // Size (1, 2, 1) gives r = 0.5 and straight = 0.5, so the poles are at y = -1 and 1. Size (1,
  // 0.5, 1) gives straight = 0 and comes out 1 high, taller than asked.
  float straight = std::max(0.0f, h.y - r);
  int rings = std::max(2, sides / 4);
  std::vector<Vec2> profile;
  for (int k = 0; k <= rings; ++k) {
    float a = 0.5f * kPi * static_cast<float>(k) / static_cast<float>(rings);
    profile.push_back({std::sin(a), -straight - std::cos(a) * r});
  }
  // This quarter starts at full radius at +straight, and the one before ended at full radius at
  // -straight, so the step between them forms the side wall.
  for (int k = 0; k <= rings; ++k) {
    float a = 0.5f * kPi * static_cast<float>(k) / static_cast<float>(rings);
    profile.push_back({std::cos(a), straight + std::sin(a) * r});
  }
  profile.front().x = profile.back().x = 0.0f;
  BuildLathe(b, profile, sides, h.x, h.z);
}

void BuildPart(std::vector<MeshVertex>& out, const MeshPart& part) {
  size_t begin = out.size();
  ShapeBuilder b(out);
  // A negative size counts as its positive value; this also keeps the limit in BuildBox from
  // falling below zero, which std::clamp requires.
  Vec3 h = glm::abs(part.size) * 0.5f;
  int sides = part.segments;
  switch (part.shape) {
    case MeshShape::Box: BuildBox(b, h, part.bevel); break;
    case MeshShape::Plane:
      b.Quad({-h.x, 0, -h.z}, {h.x, 0, -h.z}, {h.x, 0, h.z}, {-h.x, 0, h.z}, {0, 1, 0});
      break;
    case MeshShape::Quad:
      b.Quad({-h.x, -h.y, 0}, {h.x, -h.y, 0}, {h.x, h.y, 0}, {-h.x, h.y, 0}, {0, 0, -1});
      break;
    case MeshShape::Sphere: BuildSphere(b, h, sides); break;
    case MeshShape::Cylinder: BuildLathe(b, {{1.0f, -h.y}, {1.0f, h.y}}, sides, h.x, h.z); break;
    case MeshShape::Capsule: BuildCapsule(b, h, sides); break;
    case MeshShape::Cone: BuildLathe(b, {{1.0f, -h.y}, {0.0f, h.y}}, sides, h.x, h.z); break;
  }
  Quat rotation = EulerToQuat(part.rotation);
  // Starts at `begin` because earlier parts in the same array already have their pose. Normals are
  // turned but not moved, and with no scaling here they stay unit length.
  for (size_t i = begin; i < out.size(); ++i) {
    out[i].position = rotation * out[i].position + part.position;
    out[i].normal = rotation * out[i].normal;
  }
}

// Works on a copy, so the mesh's fields keep their out-of-range values and the warning comes again
// on the next Build. The upper limit of the bevel depends on the box size and is left to BuildBox.
MeshPart Sanitised(MeshPart part, const std::string& meshName) {
  int segments = std::clamp(part.segments, Mesh::kMinSegments, Mesh::kMaxSegments);
  int slot = std::clamp(part.slot, 0, Mesh::kMaxSlots - 1);
  if (segments != part.segments || slot != part.slot || part.bevel < 0.0f)
    Log::Warning("Mesh: value clamped: mesh '%s': segments %d, slot %d, bevel %g out of range", meshName.c_str(),
                 part.segments, part.slot, part.bevel);
  part.segments = segments;
  part.slot = slot;
  part.bevel = std::max(0.0f, part.bevel);
  return part;
}

}  // namespace

void MeshPart::VisitFields(FieldVisitor& v) {
  Field(v, "shape", shape);
  Field(v, "position", position);
  Field(v, "rotation", rotation);
  Field(v, "size", size);
  Field(v, "segments", segments);
  Field(v, "bevel", bevel);
  Field(v, "slot", slot);
}

void Mesh::VisitFields(FieldVisitor& v) {
  Field(v, "shape", shape);
  Field(v, "size", size);
  Field(v, "segments", segments);
  Field(v, "bevel", bevel);
  Field(v, "parts", parts);
}

uint64_t Mesh::NextUid() {
  // Numbers are not handed out again when a mesh is destroyed, so a new mesh at a reused address
  // still gets its own; 0 is never given.
  static uint64_t next = 1;
  return next++;
}

void Mesh::Build() {
  std::vector<MeshPart> list = parts;
  // The single shape becomes a part in slot 0, so both forms of mesh share the path below.
  if (list.empty()) {
    MeshPart single;
    single.shape = shape;
    single.size = size;
    single.segments = segments;
    single.bevel = bevel;
    list.push_back(single);
  }
  int slots = 0;
  for (auto& part : list) {
    part = Sanitised(part, name);
    // One past the highest slot in use, so the submesh index equals the slot. Parts in slots 0 and
    // 2 give three submeshes, the middle one with a count of 0.
    slots = std::max(slots, part.slot + 1);
  }
  vertices_.clear();
  subMeshes_.assign(static_cast<size_t>(slots), SubMesh{});
  // Parts of one slot are laid side by side, so each slot is one contiguous run.
  for (int slot = 0; slot < slots; ++slot) {
    subMeshes_[slot].first = static_cast<uint32_t>(vertices_.size());
    for (const auto& part : list)
      if (part.slot == slot) BuildPart(vertices_, part);
    subMeshes_[slot].count = static_cast<uint32_t>(vertices_.size()) - subMeshes_[slot].first;
  }

  Vec3 lo(0.0f), hi(0.0f);
  // Starting from a real vertex matters for a mesh lying off to one side; starting from the origin
  // would stretch its bounds to include it.
  if (!vertices_.empty()) lo = hi = vertices_[0].position;
  for (const auto& v : vertices_) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  boundsCenter_ = (lo + hi) * 0.5f;
  boundsRadius_ = 0.0f;
  // Measured from the middle of the bounding box to the farthest vertex: an unbevelled unit box
  // gives about 0.866.
  for (const auto& v : vertices_) boundsRadius_ = std::max(boundsRadius_, glm::length(v.position - boundsCenter_));
  // Grows even if the geometry came out the same; 0 means Build has not run yet.
  ++version_;
}

std::unique_ptr<Mesh> Mesh::Make(MeshShape shape, Vec3 size, int segments, float bevel) {
  auto mesh = std::make_unique<Mesh>();
  mesh->shape = shape;
  mesh->size = size;
  mesh->segments = segments;
  mesh->bevel = bevel;
  mesh->Build();
  return mesh;
}

// An empty list does not give an empty mesh: Build falls back to the default fields and makes a
// unit box.
std::unique_ptr<Mesh> Mesh::Make(std::vector<MeshPart> parts) {
  auto mesh = std::make_unique<Mesh>();
  mesh->parts = std::move(parts);
  mesh->Build();
  return mesh;
}

}  // namespace lf
