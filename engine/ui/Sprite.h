#pragma once
// Sprite: a small RGBA image for UI images, asset kind "sprite". Either drawn in code from a
// shape (solid, rounded rect, circle, ring and a few icons), white by default so an Image's
// colour tints it, or read from a PNG file made for this game (`file`, relative to the
// sprite folder set with SetFileRoot).
//
// Lifecycle: OnLoaded (after content set the fields) makes the pixels; a file that cannot be
// read is logged by name and replaced by a solid white image, so a bad file never stops the
// game. Pixels live on the CPU; the UI painter uploads them to the GPU on first use.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Types.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Fields.h"

namespace lf {

enum class SpriteShape : int {
  Solid,
  RoundedRect,
  Circle,
  Ring,
  Vignette,  // clear in the middle, a soft glow `thickness` pixels deep along every edge
  Triangle,  // pointing up
  Arrow,     // pointing up: a shaft with a head
  Chevrons,  // two stacked up-pointing chevrons (speed)
  Shield,
  Heart,
  Coin,       // a disc with an inner ring
  CoinStack,  // three stacked coins (money)
  Bullet,     // a round-nosed cartridge pointing up (weapon)
  Star,
  Plus,
  Male,    // a ring with an arrow to the upper right
  Female,  // a ring with a cross below
  Play,        // a triangle pointing right
  Pause,       // two upright bars
  Restart,     // an open circle with an arrow head
  Gear,        // a toothed wheel (settings)
  Minus,
  Finger,      // a hand pointing up with its index finger
  SideArrows,  // a bar with an arrow head at each end (drag sideways)
};

template <>
struct EnumNames<SpriteShape> {
  static constexpr const char* names[] = {"Solid", "RoundedRect", "Circle", "Ring", "Vignette", "Triangle", "Arrow",
                                          "Chevrons", "Shield",   "Heart",  "Coin",      "CoinStack", "Bullet",
                                          "Star",  "Plus",        "Male",   "Female",    "Play",     "Pause",
                                          "Restart", "Gear",      "Minus",  "Finger",    "SideArrows"};
};

class Sprite : public Asset {
 public:
  // PNG file; when set, the shape fields are ignored.
  std::string file;
  SpriteShape shape = SpriteShape::Solid;
  int width = 64;   // pixels, 1..1024 for shapes
  int height = 64;
  float cornerRadius = 12.0f;  // pixels, RoundedRect
  float thickness = 8.0f;      // pixels: Ring width, icon strokes
  Vec4 color{1.0f};            // drawn into the pixels; white lets the Image colour tint
  // Pixels kept unstretched at each edge when an Image draws it sliced (9-slice); negative
  // means "the corner radius" for RoundedRect, the glow's depth for Vignette, and 0 for
  // everything else.
  float border = -1.0f;

  Sprite();
  void VisitFields(FieldVisitor& v) override;
  void OnLoaded() override;

  // Builds the pixels from the shape fields (or the file) again.
  void Rebuild();
  // Replaces the pixels with a PNG file's; false (with `error` set) if it cannot be read, in
  // which case the sprite keeps what it had.
  bool LoadFile(const std::string& path, std::string* error);
  // Replaces the pixels directly (rgba rows from the top, width * height * 4 bytes).
  void SetPixels(int width, int height, std::vector<uint8_t> rgba);

  int PixelWidth() const { return pixelWidth_; }
  int PixelHeight() const { return pixelHeight_; }
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  // rgba of one pixel as 0..1 floats; for tests and tools.
  Vec4 PixelAt(int x, int y) const;
  float SliceBorder() const;

  // Grows with every change of the pixels, so GPU copies know when to refresh; unique across
  // sprites, so a cache keyed by it never mistakes a new sprite for a dead one.
  uint64_t Version() const { return version_.value; }

  // Folder that relative `file` paths start from (the content's sprite folder).
  static void SetFileRoot(std::string folder);
  static const std::string& FileRoot();

  // A sprite drawn in code, ready to use.
  static Sprite MakeShape(SpriteShape shape, int width, int height, float cornerRadius = 12.0f,
                          float thickness = 8.0f);

 private:
  // A copy gets a version of its own, like any change.
  struct UniqueVersion {
    uint64_t value = Next();
    UniqueVersion() = default;
    UniqueVersion(const UniqueVersion&) : value(Next()) {}
    UniqueVersion& operator=(const UniqueVersion&) {
      value = Next();
      return *this;
    }
    static uint64_t Next();
  };

  int pixelWidth_ = 0;
  int pixelHeight_ = 0;
  std::vector<uint8_t> pixels_;
  UniqueVersion version_;
};

template <>
struct AssetKind<Sprite> {
  static constexpr const char* name = "sprite";
};

}  // namespace lf
