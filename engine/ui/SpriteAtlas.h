#pragma once
// SpriteAtlas: the GL copies of sprites for ImGui's draw lists. Sprites share a few large
// atlas pages, so a screen of buttons and icons draws with one texture (and so in one draw
// call); a sprite too big for a page gets a texture of its own. Each sprite is copied on
// first use and again when its pixels change. Page 0 also holds a white patch that plain
// coloured images use, so they batch with sprites.
//
// The GL entry points are the shared ones (engine/gl) that the window loads with its context;
// until they are loaded nothing is uploaded and Get and White give empty regions, so the UI
// lays out and draws without GL too.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/ui/ShelfPacker.h"
#include "engine/ui/UiRect.h"

namespace lf {

class Sprite;

// Where a sprite lives on the GPU: a texture (a GL name in a pointer, as ImGui wants it)
// and the part of it that holds the sprite.
struct SpriteRegion {
  void* texture = nullptr;
  UiRect uv{Vec2(0.0f), Vec2(1.0f)};
  explicit operator bool() const { return texture != nullptr; }
};

class SpriteAtlas {
 public:
  static constexpr int kPageSize = 1024;
  // Edge pixels repeated around each sprite, so filtering never picks up a neighbour.
  static constexpr int kPadding = 2;

  SpriteAtlas() = default;
  SpriteAtlas(const SpriteAtlas&) = delete;
  SpriteAtlas& operator=(const SpriteAtlas&) = delete;

  // Whether the GL entry points are loaded.
  bool Ready() const;

  // Empty without GL or pixels.
  SpriteRegion Get(const Sprite& sprite);
  SpriteRegion White();
  // Deletes every texture; needs the GL context.
  void ReleaseAll();

 private:
  struct Page {
    uint32_t texture = 0;
    ShelfPacker packer{kPageSize};
  };
  struct Entry {
    uint64_t version = 0;
    int page = -1;          // -1: a texture of its own
    uint32_t own = 0;       // that texture
    glm::ivec2 at{0};       // padded area's corner in the page
    glm::ivec2 size{0};     // sprite size in pixels
    SpriteRegion region;
  };
  bool Place(const Sprite& sprite, Entry& entry);
  int NewPage();
  void UploadPadded(uint32_t texture, glm::ivec2 at, const Sprite& sprite);
  void UploadOwn(const Sprite& sprite, Entry& entry);

  std::vector<Page> pages_;
  SpriteRegion white_;
  // Keyed by address; a new sprite at a dead one's address has another version and is copied
  // again.
  std::unordered_map<const Sprite*, Entry> entries_;
};

}  // namespace lf
