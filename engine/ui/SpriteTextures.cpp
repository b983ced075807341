/*
 * Uploads a sprite's pixels to a GL texture on first use and again when the sprite's version
 * changes. SetLoader has to succeed first: it fills the function table and sets ready_, and until
 * then Get returns null. Get looks the sprite up by address, hands a missing or stale entry to
 * Upload and returns the texture name. Upload puts back the GL state it borrows, so it can run
 * between other drawing.
 */
#include "engine/ui/SpriteTextures.h"

#include <cstdint>
#include <type_traits>

#include "engine/log/Log.h"
#include "engine/ui/Sprite.h"

namespace lf {
namespace {

// The few GL enums used here, spelled out to need no GL headers.
constexpr uint32_t kTexture2D = 0x0DE1;
constexpr uint32_t kTextureBinding2D = 0x8069;
constexpr uint32_t kTextureMinFilter = 0x2801;
constexpr uint32_t kTextureMagFilter = 0x2800;
constexpr uint32_t kTextureWrapS = 0x2802;
constexpr uint32_t kTextureWrapT = 0x2803;
constexpr int kLinear = 0x2601;
constexpr int kLinearMipmapLinear = 0x2703;
constexpr int kClampToEdge = 0x812F;
constexpr uint32_t kUnpackAlignment = 0x0CF5;
constexpr uint32_t kRgba = 0x1908;
constexpr int kRgba8 = 0x8058;
constexpr uint32_t kUnsignedByte = 0x1401;

}  // namespace

struct SpriteTextures::Gl {
  void (*GenTextures)(int, uint32_t*) = nullptr;
  void (*DeleteTextures)(int, const uint32_t*) = nullptr;
  void (*BindTexture)(uint32_t, uint32_t) = nullptr;
  void (*TexParameteri)(uint32_t, uint32_t, int) = nullptr;
  void (*TexImage2D)(uint32_t, int, int, int, int, int, uint32_t, uint32_t, const void*) = nullptr;
  void (*PixelStorei)(uint32_t, int) = nullptr;
  void (*GetIntegerv)(uint32_t, int*) = nullptr;
  void (*GenerateMipmap)(uint32_t) = nullptr;
};

SpriteTextures::SpriteTextures() : gl_(std::make_unique<Gl>()) {}

// Defined here because unique_ptr needs the complete Gl type to delete it. No GL call is made, so
// textures still alive must go through ReleaseAll first.
SpriteTextures::~SpriteTextures() = default;

bool SpriteTextures::SetLoader(ProcLoader loader) {
  *gl_ = Gl{};
  ready_ = false;
  if (!loader) return false;
  auto get = [&](auto& fn, const char* name) {
    fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(loader(name));
    return fn != nullptr;
  };
  // A single & rather than && runs every lookup even after one has failed.
  bool ok = get(gl_->GenTextures, "glGenTextures") & get(gl_->DeleteTextures, "glDeleteTextures") &
            get(gl_->BindTexture, "glBindTexture") & get(gl_->TexParameteri, "glTexParameteri") &
            get(gl_->TexImage2D, "glTexImage2D") & get(gl_->PixelStorei, "glPixelStorei") &
            get(gl_->GetIntegerv, "glGetIntegerv");
  get(gl_->GenerateMipmap, "glGenerateMipmap");  // optional: without it sprites just skip mipmaps
  if (!ok) Log::Error("ui sprites: a GL texture function is missing; images are drawn without sprites");
  ready_ = ok;
  return ok;
}

void* SpriteTextures::Get(const Sprite& sprite) {
  if (!ready_ || sprite.Pixels().empty()) return nullptr;
  // A new entry starts with texture 0, which forces the first upload even if the sprite's version
  // is also 0.
  Entry& entry = entries_[&sprite];
  if (entry.texture == 0 || entry.version != sprite.Version()) Upload(sprite, entry);
  return reinterpret_cast<void*>(static_cast<uintptr_t>(entry.texture));
}

void SpriteTextures::Upload(const Sprite& sprite, Entry& entry) {
  // Both start at GL's own defaults.
  int previous = 0, alignment = 4;
  gl_->GetIntegerv(kTextureBinding2D, &previous);
  gl_->GetIntegerv(kUnpackAlignment, &alignment);
  if (entry.texture == 0) gl_->GenTextures(1, &entry.texture);
  gl_->BindTexture(kTexture2D, entry.texture);
  // Rows are read without padding. At an alignment of 8, a 3-pixel row of 12 bytes would be read
  // as 16 and skew the image.
  gl_->PixelStorei(kUnpackAlignment, 1);
  gl_->TexImage2D(kTexture2D, 0, kRgba8, sprite.PixelWidth(), sprite.PixelHeight(), 0, kRgba, kUnsignedByte,
                  sprite.Pixels().data());
  gl_->TexParameteri(kTexture2D, kTextureMagFilter, kLinear);
  gl_->TexParameteri(kTexture2D, kTextureWrapS, kClampToEdge);
  gl_->TexParameteri(kTexture2D, kTextureWrapT, kClampToEdge);
  if (gl_->GenerateMipmap) {
    gl_->GenerateMipmap(kTexture2D);
    gl_->TexParameteri(kTexture2D, kTextureMinFilter, kLinearMipmapLinear);
  } else {
    // GL's default minifying filter expects mipmaps; without them the texture would be incomplete,
    // so the filter must be set here too.
    gl_->TexParameteri(kTexture2D, kTextureMinFilter, kLinear);
  }
  gl_->PixelStorei(kUnpackAlignment, alignment);
  gl_->BindTexture(kTexture2D, static_cast<uint32_t>(previous));
  entry.version = sprite.Version();
}

void SpriteTextures::ReleaseAll() {
  // Without a successful SetLoader, DeleteTextures may be null; the entries are then only
  // forgotten.
  if (ready_)
    for (auto& [sprite, entry] : entries_)
      if (entry.texture) gl_->DeleteTextures(1, &entry.texture);
  entries_.clear();
}

}  // namespace lf
