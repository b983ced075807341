/*
 * Copies sprite pixels into GL textures and hands out the texture and uv area to draw with.
 * SetLoader must succeed first; until then Get and White return empty regions. Get compares the
 * stored version with the sprite's and calls Place when they differ, which writes into a shared
 * page or, for a big sprite, into a texture of its own. ReleaseAll forgets every placement, so
 * later calls upload again and regions handed out earlier no longer name live textures.
 */
#include "engine/ui/SpriteAtlas.h"

#include <algorithm>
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
constexpr uint32_t kUnpackRowLength = 0x0CF2;
constexpr uint32_t kRgba = 0x1908;
constexpr int kRgba8 = 0x8058;
constexpr uint32_t kUnsignedByte = 0x1401;

constexpr int kWhiteSide = 8;  // the white patch, padding included

void* AsTextureId(uint32_t texture) { return reinterpret_cast<void*>(static_cast<uintptr_t>(texture)); }

}  // namespace

struct SpriteAtlas::Gl {
  void (*GenTextures)(int, uint32_t*) = nullptr;
  void (*DeleteTextures)(int, const uint32_t*) = nullptr;
  void (*BindTexture)(uint32_t, uint32_t) = nullptr;
  void (*TexParameteri)(uint32_t, uint32_t, int) = nullptr;
  void (*TexImage2D)(uint32_t, int, int, int, int, int, uint32_t, uint32_t, const void*) = nullptr;
  void (*TexSubImage2D)(uint32_t, int, int, int, int, int, uint32_t, uint32_t, const void*) = nullptr;
  void (*PixelStorei)(uint32_t, int) = nullptr;
  void (*GetIntegerv)(uint32_t, int*) = nullptr;
  void (*GenerateMipmap)(uint32_t) = nullptr;

  // Binds `texture` for an upload and puts the previous binding and unpack state back after.
  struct Scope {
    // The caller's GL state is read before anything is changed, since uploads can happen between
    // other drawing that relies on it.
    Scope(const Gl& gl, uint32_t texture) : gl(gl) {
      gl.GetIntegerv(kTextureBinding2D, &binding);
      gl.GetIntegerv(kUnpackAlignment, &alignment);
      gl.GetIntegerv(kUnpackRowLength, &rowLength);
      gl.BindTexture(kTexture2D, texture);
      // The pixel rows are tightly packed. A row length left over from other code would make GL
      // step through the buffer with the wrong stride.
      gl.PixelStorei(kUnpackAlignment, 1);
      gl.PixelStorei(kUnpackRowLength, 0);
    }
    ~Scope() {
      gl.PixelStorei(kUnpackRowLength, rowLength);
      gl.PixelStorei(kUnpackAlignment, alignment);
      gl.BindTexture(kTexture2D, static_cast<uint32_t>(binding));
    }
    const Gl& gl;
    int binding = 0, alignment = 4, rowLength = 0;
  };
};

SpriteAtlas::SpriteAtlas() : gl_(std::make_unique<Gl>()) {}

// Defined here because unique_ptr needs the complete Gl type to delete it. Textures are not
// deleted by this; that is the job of ReleaseAll while the context exists.
SpriteAtlas::~SpriteAtlas() = default;

bool SpriteAtlas::SetLoader(ProcLoader loader) {
  *gl_ = Gl{};
  ready_ = false;
  if (!loader) return false;
  auto get = [&](auto& fn, const char* name) {
    fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(loader(name));
    return fn != nullptr;
  };
  // The single & does not short-circuit, so every function is looked up even after one is missing.
  bool ok = get(gl_->GenTextures, "glGenTextures") & get(gl_->DeleteTextures, "glDeleteTextures") &
            get(gl_->BindTexture, "glBindTexture") & get(gl_->TexParameteri, "glTexParameteri") &
            get(gl_->TexImage2D, "glTexImage2D") & get(gl_->TexSubImage2D, "glTexSubImage2D") &
            get(gl_->PixelStorei, "glPixelStorei") & get(gl_->GetIntegerv, "glGetIntegerv");
  get(gl_->GenerateMipmap, "glGenerateMipmap");  // optional: big sprites just skip mipmaps
  if (!ok) Log::Error("ui sprites: a GL texture function is missing; images are drawn without sprites");
  ready_ = ok;
  return ok;
}

SpriteRegion SpriteAtlas::Get(const Sprite& sprite) {
  if (!ready_ || sprite.Pixels().empty()) return {};
  auto [it, inserted] = entries_.try_emplace(&sprite);
  Entry& entry = it->second;
  // A new entry must be placed whatever its version; an existing one is uploaded again when the
  // pixels have changed.
  if (inserted || entry.version != sprite.Version()) {
    if (!Place(sprite, entry)) {
      // Dropping the entry makes the next Get try again instead of returning a region that was
      // never filled.
      entries_.erase(it);
      return {};
    }
    entry.version = sprite.Version();
  }
  return entry.region;
}

SpriteRegion SpriteAtlas::White() {
  if (!ready_) return {};
  if (pages_.empty()) NewPage();
  return white_;
}

bool SpriteAtlas::Place(const Sprite& sprite, Entry& entry) {
  glm::ivec2 size(sprite.PixelWidth(), sprite.PixelHeight());
  // Padding adds 4 pixels to each dimension, so a side of 1020 still goes to a page and 1021 gets
  // its own texture.
  glm::ivec2 padded = size + glm::ivec2(2 * kPadding);
  if (padded.x > kPageSize || padded.y > kPageSize) {
    UploadOwn(sprite, entry);
    return entry.own != 0;
  }
  // The sprite used to be too big for a page and now fits, so its private texture is no longer
  // needed.
  if (entry.own) {
    gl_->DeleteTextures(1, &entry.own);
    entry.own = 0;
  }
  // New pixels of the same size go where the old ones were.
  if (entry.page < 0 || entry.size != size) {
    std::optional<glm::ivec2> at;
    int page = 0;
    // The increment runs once more after a successful insert, before the loop condition sees it. A
    // fit in page 0 therefore leaves page at 1, which the decrement below corrects.
    for (; page < static_cast<int>(pages_.size()) && !at; ++page) at = pages_[static_cast<size_t>(page)].packer.Insert(padded.x, padded.y);
    if (at) {
      --page;
    } else {
      page = NewPage();
      at = pages_[static_cast<size_t>(page)].packer.Insert(padded.x, padded.y);
    }
    if (!at) return false;
    entry.page = page;
    entry.at = *at;
    // The stored size decides whether later pixels can reuse this spot. After a size change the
    // old area stays occupied, because the packer frees nothing.
    entry.size = size;
  }
  const Page& p = pages_[static_cast<size_t>(entry.page)];
  UploadPadded(p.texture, entry.at, sprite);
  Vec2 inner = Vec2(entry.at + glm::ivec2(kPadding));
  entry.region.texture = AsTextureId(p.texture);
  // The uv area leaves out the padding. A 64x64 sprite placed at (8, 0) starts at (10, 2), so u
  // runs from 10/1024 to 74/1024 and v from 2/1024 to 66/1024.
  entry.region.uv = UiRect{inner / float(kPageSize), (inner + Vec2(size)) / float(kPageSize)};
  return true;
}

// Creates an empty page and returns its index. The first page also receives the white patch before
// any sprite, so White can rely on page 0.
int SpriteAtlas::NewPage() {
  Page page;
  gl_->GenTextures(1, &page.texture);
  {
    Gl::Scope scope(*gl_, page.texture);
    // Cleared, so filtering at a sprite's padding never meets garbage.
    std::vector<uint8_t> clear(static_cast<size_t>(kPageSize) * kPageSize * 4, 0);
    gl_->TexImage2D(kTexture2D, 0, kRgba8, kPageSize, kPageSize, 0, kRgba, kUnsignedByte, clear.data());
    // Pages have a single level. GL's default minifying filter expects mipmaps and would leave the
    // texture incomplete.
    gl_->TexParameteri(kTexture2D, kTextureMinFilter, kLinear);
    gl_->TexParameteri(kTexture2D, kTextureMagFilter, kLinear);
    gl_->TexParameteri(kTexture2D, kTextureWrapS, kClampToEdge);
    gl_->TexParameteri(kTexture2D, kTextureWrapT, kClampToEdge);
  }
  pages_.push_back(page);
  if (pages_.size() == 1) {
    std::optional<glm::ivec2> at = pages_[0].packer.Insert(kWhiteSide, kWhiteSide);
    std::vector<uint8_t> white(kWhiteSide * kWhiteSide * 4, 255);
    Gl::Scope scope(*gl_, page.texture);
    gl_->TexSubImage2D(kTexture2D, 0, at->x, at->y, kWhiteSide, kWhiteSide, kRgba, kUnsignedByte, white.data());
    // Every vertex samples the middle of the patch.
    Vec2 middle = (Vec2(*at) + Vec2(kWhiteSide * 0.5f)) / float(kPageSize);
    // Both uv corners are the same point, 4 texels in from the patch's edges, so linear filtering
    // reads nothing but white.
    white_ = SpriteRegion{AsTextureId(page.texture), UiRect{middle, middle}};
  }
  return static_cast<int>(pages_.size()) - 1;
}

void SpriteAtlas::UploadPadded(uint32_t texture, glm::ivec2 at, const Sprite& sprite) {
  int w = sprite.PixelWidth(), h = sprite.PixelHeight();
  int pw = w + 2 * kPadding, ph = h + 2 * kPadding;
  const std::vector<uint8_t>& src = sprite.Pixels();
  std::vector<uint8_t> padded(static_cast<size_t>(pw) * static_cast<size_t>(ph) * 4);
  for (int y = 0; y < ph; ++y) {
    // Clamping repeats the edge rows. For a height of 64, padded rows 0 to 2 read source row 0 and
    // rows 65 to 67 read row 63; columns work the same way.
    int sy = std::clamp(y - kPadding, 0, h - 1);
    for (int x = 0; x < pw; ++x) {
      int sx = std::clamp(x - kPadding, 0, w - 1);
      const uint8_t* from = &src[(static_cast<size_t>(sy) * static_cast<size_t>(w) + static_cast<size_t>(sx)) * 4];
      std::copy(from, from + 4, &padded[(static_cast<size_t>(y) * static_cast<size_t>(pw) + static_cast<size_t>(x)) * 4]);
    }
  }
  Gl::Scope scope(*gl_, texture);
  gl_->TexSubImage2D(kTexture2D, 0, at.x, at.y, pw, ph, kRgba, kUnsignedByte, padded.data());
}

void SpriteAtlas::UploadOwn(const Sprite& sprite, Entry& entry) {
  // Forgetting the page makes Place look for a new spot if the sprite later shrinks enough to fit
  // one.
  entry.page = -1;
  if (entry.own == 0) gl_->GenTextures(1, &entry.own);
  Gl::Scope scope(*gl_, entry.own);
  // Allocates the storage again on each upload, so the same texture name can take a new size.
  gl_->TexImage2D(kTexture2D, 0, kRgba8, sprite.PixelWidth(), sprite.PixelHeight(), 0, kRgba, kUnsignedByte,
                  sprite.Pixels().data());
  gl_->TexParameteri(kTexture2D, kTextureMagFilter, kLinear);
  gl_->TexParameteri(kTexture2D, kTextureWrapS, kClampToEdge);
  gl_->TexParameteri(kTexture2D, kTextureWrapT, kClampToEdge);
  if (gl_->GenerateMipmap) {
    // Mipmaps are built from the level just uploaded, so this has to follow TexImage2D and be
    // repeated for each new version.
    gl_->GenerateMipmap(kTexture2D);
    gl_->TexParameteri(kTexture2D, kTextureMinFilter, kLinearMipmapLinear);
  } else {
    gl_->TexParameteri(kTexture2D, kTextureMinFilter, kLinear);
  }
  entry.size = glm::ivec2(sprite.PixelWidth(), sprite.PixelHeight());
  entry.region = SpriteRegion{AsTextureId(entry.own), UiRect{Vec2(0.0f), Vec2(1.0f)}};
}

void SpriteAtlas::ReleaseAll() {
  // When not ready, function pointers may be null, so the bookkeeping is cleared without calling
  // GL.
  if (ready_) {
    for (auto& [sprite, entry] : entries_)
      if (entry.own) gl_->DeleteTextures(1, &entry.own);
    for (Page& page : pages_) gl_->DeleteTextures(1, &page.texture);
  }
  entries_.clear();
  pages_.clear();
  white_ = {};
}

}  // namespace lf
