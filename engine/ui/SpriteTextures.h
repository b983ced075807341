#pragma once
// SpriteTextures: GL copies of sprites for ImGui's draw lists, made on first use and
// refreshed when a sprite's pixels change. GL functions are looked up through the loader the
// window code passes in, so the UI links no GL library and works on desktop GL and GLES.
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace lf {

class Sprite;

class SpriteTextures {
 public:
  using ProcLoader = void* (*)(const char*);

  SpriteTextures();
  ~SpriteTextures();
  // False (logged) when a needed GL function is missing; textures are then not made.
  bool SetLoader(ProcLoader loader);
  bool Ready() const { return ready_; }

  // The sprite's texture name for ImDrawList (a GL texture id in a pointer), or null.
  void* Get(const Sprite& sprite);
  // Deletes every texture; needs the GL context.
  void ReleaseAll();

 private:
  struct Entry {
    uint32_t texture = 0;
    uint64_t version = 0;
  };
  void Upload(const Sprite& sprite, Entry& entry);

  struct Gl;
  std::unique_ptr<Gl> gl_;
  bool ready_ = false;
  // Keyed by address; a new sprite at a dead one's address has another version and is
  // uploaded again into the same texture.
  std::unordered_map<const Sprite*, Entry> entries_;
};

}  // namespace lf
