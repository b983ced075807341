/*
 * Fills a sprite's pixel buffer and stamps each new buffer with a fresh version. Rebuild picks the
 * source: a non-empty file name goes through LoadFile, otherwise the shape fields are rasterized,
 * and both paths end in SetPixels. Editing the shape fields leaves the pixels as they are until
 * Rebuild runs.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>

#include "engine/image/ImageFile.h"
#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/SpriteShapes.h"

namespace lf {
namespace {

constexpr int kMaxShapeSide = 1024;

// The current runtime's, set by the session to its content folder.
struct FileRoot {
  std::string folder;
};
std::string& FileRootStorage() { return Runtime::Service<FileRoot>().folder; }

bool IsAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

}  // namespace

// A sprite that content never loads still has pixels, drawn from the default fields at 64 by 64.
Sprite::Sprite() { Rebuild(); }

void Sprite::VisitFields(FieldVisitor& v) {
  Field(v, "file", file);
  Field(v, "shape", shape);
  Field(v, "width", width);
  Field(v, "height", height);
  Field(v, "cornerRadius", cornerRadius);
  Field(v, "thickness", thickness);
  Field(v, "color", color);
  Field(v, "border", border);
}

void Sprite::OnLoaded() { Rebuild(); }

void Sprite::Rebuild() {
  if (!file.empty()) {
    // Inside the class, FileRoot names the static method, not the struct above. Absolute paths
    // skip the root, and so does everything while no root is set.
    std::string path = IsAbsolute(file) || FileRoot().empty() ? file : FileRoot() + "/" + file;
    std::string error;
    if (LoadFile(path, &error)) return;
    Log::Error("Sprite: '%s': cannot use file '%s': %s; drawing it solid white", name.c_str(), path.c_str(),
               error.c_str());
    SetPixels(1, 1, {255, 255, 255, 255});
    return;
  }
  // Only the locals are clamped, so the fields keep what was asked for: a width of 2000 draws 1024
  // pixels but still reads 2000.
  int w = std::clamp(width, 1, kMaxShapeSide);
  int h = std::clamp(height, 1, kMaxShapeSide);
  if (w != width || h != height)
    Log::Warning("Sprite: '%s': size %dx%d is outside 1..%d; using %dx%d", name.c_str(), width, height,
                 kMaxShapeSide, w, h);
  ShapeParams params{shape, w, h, cornerRadius, thickness};
  SetPixels(w, h, RasterizeShape(params, color));
}

bool Sprite::LoadFile(const std::string& path, std::string* error) {
  ImageData image;
  std::string reason;
  // Loads into a local image first, so a failure leaves the current pixels and version untouched.
  if (!ImageFile::Load(path, image, reason)) {
    if (error) *error = reason;
    return false;
  }
  SetPixels(image.width, image.height, std::move(image.rgba));
  return true;
}

void Sprite::SetPixels(int w, int h, std::vector<uint8_t> rgba) {
  assert(w > 0 && h > 0 && rgba.size() == static_cast<size_t>(w) * static_cast<size_t>(h) * 4 &&
         "Sprite::SetPixels: size does not match width * height * 4");
  pixelWidth_ = w;
  pixelHeight_ = h;
  pixels_ = std::move(rgba);
  version_.value = UniqueVersion::Next();
}

Vec4 Sprite::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= pixelWidth_ || y >= pixelHeight_) return Vec4(0.0f);
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(pixelWidth_) + static_cast<size_t>(x)) * 4];
  return Vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

float Sprite::SliceBorder() const {
  if (border >= 0.0f) return border;
  if (file.empty() && shape == SpriteShape::RoundedRect) return std::max(cornerRadius, 0.0f);
  if (file.empty() && shape == SpriteShape::Vignette) return std::max(thickness, 0.0f);
  return 0.0f;
}

uint64_t Sprite::UniqueVersion::Next() {
  // Atomic, so sprites made on different threads cannot get the same number; the first is 1.
  static std::atomic<uint64_t> counter{0};
  return ++counter;
}

void Sprite::SetFileRoot(std::string folder) { FileRootStorage() = std::move(folder); }

const std::string& Sprite::FileRoot() { return FileRootStorage(); }

Sprite Sprite::MakeShape(SpriteShape shape, int width, int height, float cornerRadius, float thickness) {
  Sprite s;
  s.shape = shape;
  s.width = width;
  s.height = height;
  s.cornerRadius = cornerRadius;
  s.thickness = thickness;
  // The constructor has already drawn the default fields, so the new ones need a second pass.
  s.Rebuild();
  return s;
}

}  // namespace lf
