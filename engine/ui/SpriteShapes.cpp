/*
 * Turns a shape and its size into rgba pixels by measuring, for each pixel centre, how far it lies
 * from the shape's edge. RasterizeShape asks ShapeDistance for that distance in pixels and maps it
 * to alpha; a vignette goes through VignetteCoverage instead, which uses the same distance as a
 * glow depth. ShapeDistance handles the shapes measured directly in pixels and passes the rest to
 * Icon, which builds them from the small distance functions, many joined by Union and Subtract.
 */
#include "engine/ui/SpriteShapes.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/ui/Sprite.h"

namespace lf {
namespace {

// Distances below work in "icon units": the shorter half side of the image is 1.
float Box(Vec2 p, Vec2 halfSize) {
  // d is how far p lies beyond each pair of sides. Outside, the positive parts give the distance;
  // inside, the component nearer zero does: at the centre of a box with half size 2, 1 the result
  // is -1.
  Vec2 d = glm::abs(p) - halfSize;
  return glm::length(glm::max(d, Vec2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f);
}

// Shrinking the box by the radius and then growing the shape by it rounds the corners while the
// sides stay at halfSize.
float RoundBox(Vec2 p, Vec2 halfSize, float radius) { return Box(p, halfSize - Vec2(radius)) - radius; }

// Close to the true distance near the edge, which is all anti-aliasing needs.
float Ellipse(Vec2 p, Vec2 radii) {
  float k = glm::length(p / radii);
  return (k - 1.0f) * std::min(radii.x, radii.y);
}

float Circle(Vec2 p, Vec2 center, float radius) { return glm::length(p - center) - radius; }

float Ring(Vec2 p, Vec2 center, float radius, float halfWidth) {
  return std::abs(glm::length(p - center) - radius) - halfWidth;
}

float Segment(Vec2 p, Vec2 a, Vec2 b, float halfWidth) {
  Vec2 pa = p - a, ba = b - a;
  // h is where p projects onto the segment, 0 at a and 1 at b; the clamp makes the ends round. a
  // and b must differ, or this divides by zero.
  float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - halfWidth;
}

// Signed distance to a simple polygon (any winding): the nearest edge, negative inside by the
// even-odd rule.
float Polygon(Vec2 p, std::initializer_list<Vec2> points) {
  const Vec2* v = points.begin();
  size_t n = points.size();
  float best = glm::dot(p - v[0], p - v[0]);
  bool inside = false;
  for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
    Vec2 e = v[j] - v[i];
    Vec2 w = p - v[i];
    Vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    best = std::min(best, glm::dot(b, b));
    // Counting an end exactly at p.y on one side only keeps a shared corner from being counted
    // twice, and it rules out level edges, whose division below would be by zero.
    bool crosses = (v[i].y > p.y) != (v[j].y > p.y);
    if (crosses && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x) inside = !inside;
  }
  float d = std::sqrt(best);
  return inside ? -d : d;
}

float Union(float a, float b) { return std::min(a, b); }
float Subtract(float a, float cut) { return std::max(a, -cut); }

float Star(Vec2 p) {
  // Five points, the first straight up.
  constexpr float kOuter = 0.95f, kInner = 0.42f;
  Vec2 pts[10];
  for (int i = 0; i < 10; ++i) {
    // Ten corners a tenth of a turn apart, starting at the top; even ones are tips and odd ones
    // notches.
    float angle = 1.5707963f + static_cast<float>(i) * 0.62831853f;
    float r = (i % 2 == 0) ? kOuter : kInner;
    pts[i] = Vec2(std::cos(angle), std::sin(angle)) * r;
  }
  return Polygon(p, {pts[0], pts[1], pts[2], pts[3], pts[4], pts[5], pts[6], pts[7], pts[8], pts[9]});
}

// Three quarters of a ring, open at the upper right, with an arrow head at the open end.
float Restart(Vec2 p) {
  float ring = Ring(p, {0.0f, 0.0f}, 0.62f, 0.14f);
  float gap = Polygon(p, {{0.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}});
  return Union(Subtract(ring, gap), Polygon(p, {{0.62f, 0.36f}, {0.98f, -0.05f}, {0.26f, -0.05f}}));
}

// Eight teeth around a ring.
float Gear(Vec2 p) {
  float wheel = Circle(p, {0.0f, 0.0f}, 0.66f);
  float angle = std::atan2(p.y, p.x);
  constexpr float kTooth = 0.78539816f;  // 2 pi / 8
  // Only the nearest tooth matters, so p is turned back by that tooth's angle and tested against
  // one box on the +x axis: a point at 50 degrees belongs to the tooth at 45 and is tested at 5.
  float nearest = std::round(angle / kTooth) * kTooth;
  float c = std::cos(-nearest), s = std::sin(-nearest);
  Vec2 local(p.x * c - p.y * s, p.x * s + p.y * c);
  float tooth = Box(local - Vec2(0.74f, 0.0f), {0.22f, 0.16f});
  return Subtract(Union(wheel, tooth), Circle(p, {0.0f, 0.0f}, 0.28f));
}

// Spans the whole image: a bar from side to side with a head at each end as long as the image
// is tall (in pixels, not icon units, so a wide image gets a long bar).
float SideArrows(Vec2 p, Vec2 half) {
  // The cap at half.x * 0.5 keeps the heads apart in narrow images. For half = 100, 20 a head is
  // 32 long and the bar reaches to x = 84, halfway into it.
  float head = std::min(half.y * 1.6f, half.x * 0.5f);
  float bar = Box(p, {half.x - head * 0.5f, half.y * 0.2f});
  float left = Polygon(p, {{-half.x, 0.0f}, {-half.x + head, half.y * 0.95f}, {-half.x + head, -half.y * 0.95f}});
  float right = Polygon(p, {{half.x, 0.0f}, {half.x - head, half.y * 0.95f}, {half.x - head, -half.y * 0.95f}});
  return Union(bar, Union(left, right));
}

float Icon(SpriteShape shape, Vec2 p) {
  switch (shape) {
    case SpriteShape::Triangle:
      return Polygon(p, {{0.0f, 0.9f}, {0.9f, -0.75f}, {-0.9f, -0.75f}});
    case SpriteShape::Arrow:
      return Union(Polygon(p, {{0.0f, 0.95f}, {0.85f, 0.05f}, {-0.85f, 0.05f}}),
                   Box(p - Vec2(0.0f, -0.42f), Vec2(0.3f, 0.53f)));
    case SpriteShape::Chevrons: {
      auto chevron = [&](float y) {
        return Union(Segment(p, {-0.72f, y - 0.3f}, {0.0f, y + 0.3f}, 0.14f),
                     Segment(p, {0.0f, y + 0.3f}, {0.72f, y - 0.3f}, 0.14f));
      };
      return Union(chevron(0.38f), chevron(-0.38f));
    }
    case SpriteShape::Shield:
      return Polygon(p, {{-0.8f, 0.88f}, {0.8f, 0.88f}, {0.8f, 0.15f}, {0.58f, -0.42f}, {0.0f, -0.95f},
                         {-0.58f, -0.42f}, {-0.8f, 0.15f}});
    case SpriteShape::Heart:
      return Union(Union(Circle(p, {-0.42f, 0.32f}, 0.47f), Circle(p, {0.42f, 0.32f}, 0.47f)),
                   Polygon(p, {{-0.85f, 0.16f}, {0.85f, 0.16f}, {0.0f, -0.9f}}));
    case SpriteShape::Coin:
      // The groove runs from 0.64 to 0.76, leaving an inner disc and a rim out to 0.95.
      return Subtract(Circle(p, {0.0f, 0.0f}, 0.95f), Ring(p, {0.0f, 0.0f}, 0.7f, 0.06f));
    case SpriteShape::CoinStack: {
      // Coins seen from the side, a little off true, under one seen from above; gaps between
      // them keep it from reading as a menu icon.
      float d = RoundBox(p - Vec2(-0.06f, -0.74f), {0.78f, 0.15f}, 0.15f);
      // Centres 0.38 apart and coins 0.3 thick leave gaps of 0.08.
      d = Union(d, RoundBox(p - Vec2(0.08f, -0.36f), {0.78f, 0.15f}, 0.15f));
      d = Union(d, RoundBox(p - Vec2(-0.03f, 0.02f), {0.78f, 0.15f}, 0.15f));
      float top = Ellipse(p - Vec2(0.0f, 0.5f), {0.8f, 0.34f});
      float groove = std::abs(Ellipse(p - Vec2(0.0f, 0.5f), {0.56f, 0.22f})) - 0.045f;
      return Union(d, Subtract(top, groove));
    }
    case SpriteShape::Bullet: {
      float body = Union(Box(p - Vec2(0.0f, -0.4f), {0.34f, 0.55f}),
                         Polygon(p, {{-0.34f, 0.15f}, {0.34f, 0.15f}, {0.24f, 0.62f}, {0.0f, 0.95f}, {-0.24f, 0.62f}}));
      // A slot 0.09 high, wider than the body, splits the upper part from the lower.
      return Subtract(body, Box(p - Vec2(0.0f, 0.13f), {1.0f, 0.045f}));
    }
    case SpriteShape::Star:
      return Star(p);
    case SpriteShape::Plus:
      return Union(Box(p, {0.26f, 0.85f}), Box(p, {0.85f, 0.26f}));
    case SpriteShape::Male: {
      float d = Ring(p, {-0.22f, -0.22f}, 0.48f, 0.12f);
      d = Union(d, Segment(p, {0.1f, 0.1f}, {0.62f, 0.62f}, 0.12f));
      return Union(d, Polygon(p, {{0.92f, 0.92f}, {0.3f, 0.86f}, {0.86f, 0.3f}}));
    }
    case SpriteShape::Female: {
      float d = Ring(p, {0.0f, 0.32f}, 0.48f, 0.12f);
      d = Union(d, Segment(p, {0.0f, -0.18f}, {0.0f, -0.92f}, 0.12f));
      return Union(d, Segment(p, {-0.36f, -0.6f}, {0.36f, -0.6f}, 0.12f));
    }
    case SpriteShape::Play:
      return Polygon(p, {{0.9f, 0.0f}, {-0.7f, 0.9f}, {-0.7f, -0.9f}});
    case SpriteShape::Pause:
      return Union(RoundBox(p - Vec2(-0.42f, 0.0f), {0.24f, 0.82f}, 0.08f),
                   RoundBox(p - Vec2(0.42f, 0.0f), {0.24f, 0.82f}, 0.08f));
    case SpriteShape::Restart:
      return Restart(p);
    case SpriteShape::Gear:
      return Gear(p);
    case SpriteShape::Minus:
      return Box(p, {0.85f, 0.26f});
    case SpriteShape::Finger: {
      // A radius equal to the half width makes the fingertip a half circle; the lower end is
      // hidden in the palm.
      float finger = RoundBox(p - Vec2(-0.12f, 0.38f), {0.17f, 0.55f}, 0.17f);
      float palm = RoundBox(p - Vec2(0.1f, -0.42f), {0.5f, 0.45f}, 0.22f);
      float thumb = Segment(p, {-0.42f, -0.3f}, {-0.72f, 0.02f}, 0.15f);
      return Union(Union(finger, palm), thumb);
    }
    default:
      // Counts as inside everywhere, so a value without a case fills the image.
      return -1.0f;
  }
}

}  // namespace

float ShapeDistance(const ShapeParams& params, Vec2 p) {
  Vec2 half(static_cast<float>(params.width) * 0.5f, static_cast<float>(params.height) * 0.5f);
  float unit = std::min(half.x, half.y);
  switch (params.shape) {
    case SpriteShape::Solid:
      return -1e6f;
    case SpriteShape::RoundedRect: {
      // Above unit the shrunken box in RoundBox would get a negative half size; at unit the short
      // sides become half circles.
      float radius = std::clamp(params.cornerRadius, 0.0f, unit);
      return RoundBox(p, half, radius);
    }
    case SpriteShape::Circle:
      return glm::length(p) - unit;
    case SpriteShape::Ring: {
      // The outer edge stays at unit: a 64 x 64 image with thickness 4 gets a band from 28 to 32
      // pixels.
      float halfWidth = std::clamp(params.thickness, 0.5f, unit) * 0.5f;
      return Ring(p, Vec2(0.0f), unit - halfWidth, halfWidth);
    }
    case SpriteShape::SideArrows:
      return SideArrows(p, half);
    case SpriteShape::Vignette:
      return RoundBox(p, half, std::clamp(params.thickness, 0.5f, std::max(unit, 0.5f)));
    default:
      // Icons keep their proportions in the largest centred square.
      return Icon(params.shape, p / unit) * unit;
  }
}

namespace {

// Eased so the glow fades out softly toward the middle instead of ending on a visible line.
float VignetteCoverage(const ShapeParams& params, Vec2 p) {
  float unit = 0.5f * static_cast<float>(std::min(params.width, params.height));
  float depth = std::clamp(params.thickness, 0.5f, std::max(unit, 0.5f));
  float t = std::clamp(1.0f + ShapeDistance(params, p) / depth, 0.0f, 1.0f);
  // A smoothstep times t: halfway in, t = 0.5 gives 0.5 * 0.5 = 0.25.
  return t * t * (3.0f - 2.0f * t) * t;
}

}  // namespace

std::vector<uint8_t> RasterizeShape(const ShapeParams& params, Vec4 color) {
  int w = params.width, h = params.height;
  std::vector<uint8_t> out(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  // Beyond 0..1 the byte conversion below would leave the range of uint8_t.
  Vec4 c = glm::clamp(color, Vec4(0.0f), Vec4(1.0f));
  auto byte = [](float v) { return static_cast<uint8_t>(std::lround(v * 255.0f)); };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Pixel centres, y up from the image centre.
      Vec2 p(static_cast<float>(x) + 0.5f - static_cast<float>(w) * 0.5f,
             static_cast<float>(h) * 0.5f - (static_cast<float>(y) + 0.5f));
      // An edge through the pixel centre gives 0.5, and half a pixel further in or out reaches 1
      // or 0.
      float coverage = params.shape == SpriteShape::Vignette ? VignetteCoverage(params, p)
                                                             : std::clamp(0.5f - ShapeDistance(params, p), 0.0f, 1.0f);
      uint8_t* px = &out[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
      px[0] = byte(c.r);
      px[1] = byte(c.g);
      px[2] = byte(c.b);
      px[3] = byte(c.a * coverage);
    }
  }
  return out;
}

}  // namespace lf
