/*
 * Uploads RGBA pixels to 2D textures, with a scoped guard around the binding and unpack changes.
 * Creation only makes a texture name and hands it to the full fill, which defines the storage and
 * the sampling. The partial fill writes into storage that must already exist.
 */
#include "engine/gl/TextureUpload.h"

namespace lf {
namespace {

// Binds `texture` with tightly packed unpack rows while it lives, then puts the previous
// binding and unpack state back.
class BoundForUpload {
 public:
  // The binding belongs to the active texture unit, so that unit must not change before the
  // destructor runs.
  explicit BoundForUpload(GLuint texture) {
    gl::GetIntegerv(GL_TEXTURE_BINDING_2D, &binding_);
    gl::GetIntegerv(GL_UNPACK_ALIGNMENT, &alignment_);
    gl::GetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength_);
    gl::BindTexture(GL_TEXTURE_2D, texture);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A row length of 0 makes GL use the upload's own width; a leftover value would skew the
    // image.
    gl::PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  }
  ~BoundForUpload() {
    gl::PixelStorei(GL_UNPACK_ROW_LENGTH, rowLength_);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, alignment_);
    gl::BindTexture(GL_TEXTURE_2D, static_cast<GLuint>(binding_));
  }
  BoundForUpload(const BoundForUpload&) = delete;
  BoundForUpload& operator=(const BoundForUpload&) = delete;

 private:
  GLint binding_ = 0, alignment_ = 4, rowLength_ = 0;
};

}  // namespace

GLuint TextureUpload::Create(RgbaPixels pixels, TextureSampling sampling) {
  GLuint texture = 0;
  gl::GenTextures(1, &texture);
  Fill(texture, pixels, sampling);
  return texture;
}

void TextureUpload::Fill(GLuint texture, RgbaPixels pixels, TextureSampling sampling) {
  BoundForUpload bound(texture);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixels.width, pixels.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data);
  // Mipmaps are derived from level 0, so this has to follow TexImage2D.
  if (sampling.mipmaps) gl::GenerateMipmap(GL_TEXTURE_2D);
  GLint wrap = sampling.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  // GL's default minifying filter expects mipmaps; without this call a texture that has none would
  // be incomplete.
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, sampling.mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

void TextureUpload::FillPart(GLuint texture, int x, int y, RgbaPixels pixels) {
  BoundForUpload bound(texture);
  gl::TexSubImage2D(GL_TEXTURE_2D, 0, x, y, pixels.width, pixels.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data);
}

}  // namespace lf
