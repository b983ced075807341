#pragma once
// TextureUpload: copies RGBA pixels into GL textures, for the renderer's material textures
// and the UI's sprite atlas alike. Each call binds the texture it fills on the active unit,
// with tightly packed rows, and puts the caller's binding and unpack state back afterwards,
// so an upload in the middle of a frame disturbs nothing that frame has bound. Every call
// needs the GL entry points loaded (GlApi) and their context current.
#include <cstdint>

#include "engine/gl/GlApi.h"

namespace lf {

// width * height texels of four bytes each, rows from the top.
struct RgbaPixels {
  int width = 0;
  int height = 0;
  const uint8_t* data = nullptr;
};

struct TextureSampling {
  bool repeat = false;   // else clamped to the edge
  bool mipmaps = false;  // trilinear over generated mipmaps, else linear
};

class TextureUpload {
 public:
  // A new texture holding `pixels`.
  static GLuint Create(RgbaPixels pixels, TextureSampling sampling);
  // Gives `texture` the size and texels of `pixels`.
  static void Fill(GLuint texture, RgbaPixels pixels, TextureSampling sampling);
  // Overwrites the texels of `texture` from texel (x, y) on with `pixels`, which must fit.
  static void FillPart(GLuint texture, int x, int y, RgbaPixels pixels);
};

}  // namespace lf
