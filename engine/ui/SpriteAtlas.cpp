/*
 * Copies sprite pixels into shared GL textures and hands back the texture and uv rect to draw them
 * with. Get looks a sprite up by address and calls Place when the entry is new or its version
 * differs. Place gives an oversized sprite its own texture through UploadOwn, or finds room on a
 * page, adding one with NewPage if needed, and copies the pixels with UploadPadded. The first page
 * reserves the white patch before any sprite.
 */
#include "engine/ui/SpriteAtlas.h"

#include <algorithm>
#include <cstdint>

#include "engine/gl/GlApi.h"
#include "engine/gl/TextureUpload.h"
#include "engine/ui/Sprite.h"

namespace lf {
namespace {

constexpr int kWhiteSide = 8;  // the white patch, padding included

void* AsTextureId(uint32_t texture) { return reinterpret_cast<void*>(static_cast<uintptr_t>(texture)); }

}  // namespace

bool SpriteAtlas::Ready() const { return gl::Loaded(); }

SpriteRegion SpriteAtlas::Get(const Sprite& sprite) {
  if (!Ready() || sprite.Pixels().empty()) return {};
  auto [it, inserted] = entries_.try_emplace(&sprite);
  Entry& entry = it->second;
  // A new entry starts at version 0, so the version test alone could take a sprite at version 0
  // for already copied.
  if (inserted || entry.version != sprite.Version()) {
    if (!Place(sprite, entry)) {
      entries_.erase(it);
      return {};
    }
    entry.version = sprite.Version();
  }
  return entry.region;
}

SpriteRegion SpriteAtlas::White() {
  if (!Ready()) return {};
  if (pages_.empty()) NewPage();
  return white_;
}

bool SpriteAtlas::Place(const Sprite& sprite, Entry& entry) {
  glm::ivec2 size(sprite.PixelWidth(), sprite.PixelHeight());
  glm::ivec2 padded = size + glm::ivec2(2 * kPadding);
  if (padded.x > kPageSize || padded.y > kPageSize) {
    UploadOwn(sprite, entry);
    return entry.own != 0;
  }
  if (entry.own) {
    gl::DeleteTextures(1, &entry.own);
    entry.own = 0;
  }
  // New pixels of the same size go where the old ones were.
  if (entry.page < 0 || entry.size != size) {
    std::optional<glm::ivec2> at;
    int page = 0;
    // The loop's increment still runs after a hit: room on page 0 leaves page at 1, so it is
    // stepped back below.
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
    entry.size = size;
  }
  // Taken only now because NewPage can grow pages_ and move its elements.
  const Page& p = pages_[static_cast<size_t>(entry.page)];
  UploadPadded(p.texture, entry.at, sprite);
  Vec2 inner = Vec2(entry.at + glm::ivec2(kPadding));
  entry.region.texture = AsTextureId(p.texture);
  // A 32 x 32 sprite whose padded corner is 0, 0 gets uv from 2/1024 to 34/1024, leaving the
  // padding out.
  entry.region.uv = UiRect{inner / float(kPageSize), (inner + Vec2(size)) / float(kPageSize)};
  return true;
}

int SpriteAtlas::NewPage() {
  Page page;
  // Cleared, so filtering at a sprite's padding never meets garbage.
  std::vector<uint8_t> clear(static_cast<size_t>(kPageSize) * kPageSize * 4, 0);
  page.texture = TextureUpload::Create({kPageSize, kPageSize, clear.data()}, {});
  pages_.push_back(page);
  if (pages_.size() == 1) {
    // Goes through pages_[0], not the local copy, so the stored packer remembers the patch and no
    // sprite is put over it.
    std::optional<glm::ivec2> at = pages_[0].packer.Insert(kWhiteSide, kWhiteSide);
    std::vector<uint8_t> white(kWhiteSide * kWhiteSide * 4, 255);
    TextureUpload::FillPart(page.texture, at->x, at->y, {kWhiteSide, kWhiteSide, white.data()});
    // Every vertex samples the middle of the patch.
    Vec2 middle = (Vec2(*at) + Vec2(kWhiteSide * 0.5f)) / float(kPageSize);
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
    int sy = std::clamp(y - kPadding, 0, h - 1);
    for (int x = 0; x < pw; ++x) {
      // Clamping repeats the edge pixels: with a width of 3, columns 0 to 6 read source columns 0,
      // 0, 0, 1, 2, 2, 2.
      int sx = std::clamp(x - kPadding, 0, w - 1);
      const uint8_t* from = &src[(static_cast<size_t>(sy) * static_cast<size_t>(w) + static_cast<size_t>(sx)) * 4];
      std::copy(from, from + 4, &padded[(static_cast<size_t>(y) * static_cast<size_t>(pw) + static_cast<size_t>(x)) * 4]);
    }
  }
  TextureUpload::FillPart(texture, at.x, at.y, {pw, ph, padded.data()});
}

void SpriteAtlas::UploadOwn(const Sprite& sprite, Entry& entry) {
  // Page -1 makes Place look for room again if the sprite later shrinks enough for a page.
  entry.page = -1;
  if (entry.own == 0) gl::GenTextures(1, &entry.own);
  TextureUpload::Fill(entry.own, {sprite.PixelWidth(), sprite.PixelHeight(), sprite.Pixels().data()},
                      {.mipmaps = true});
  entry.size = glm::ivec2(sprite.PixelWidth(), sprite.PixelHeight());
  entry.region = SpriteRegion{AsTextureId(entry.own), UiRect{Vec2(0.0f), Vec2(1.0f)}};
}

void SpriteAtlas::ReleaseAll() {
  if (Ready()) {
    for (auto& [sprite, entry] : entries_)
      if (entry.own) gl::DeleteTextures(1, &entry.own);
    for (Page& page : pages_) gl::DeleteTextures(1, &page.texture);
  }
  // Forgetting the entries makes the next Get copy each sprite anew, and the empty pages_ makes
  // White rebuild its patch.
  entries_.clear();
  pages_.clear();
  white_ = {};
}

}  // namespace lf
