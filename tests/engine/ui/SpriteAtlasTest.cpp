/*
 * Runs the sprite atlas against a GL kept in memory and reads the uploaded texels back. The
 * fixture points `current` at its fake and loads the GL table through Loader; from then on the
 * atlas's GL calls change that fake, and Sample turns a returned region into a colour. The fake
 * also keeps the binding and unpack state, so the tests can see whether the atlas put them back.
 */
#include "engine/ui/SpriteAtlas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/gl/GlApi.h"
#include "engine/ui/Sprite.h"

namespace lf {
namespace {

// A pretend GL that keeps textures in memory, so uploads can be checked pixel by pixel.
struct FakeGl {
  struct Texture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
  };
  // GenTextures only hands out ids; an entry appears once a texture is given an image. An empty
  // map therefore means that no texture holds pixels, not that no id was generated.
  std::map<uint32_t, Texture> textures;
  uint32_t next = 1, bound = 0;
  int alignment = 4, rowLength = 0;
  int mipmaps = 0;
};
FakeGl* current = nullptr;  // the fake the functions below act on

void GenTextures(int n, uint32_t* ids) {
  for (int i = 0; i < n; ++i) ids[i] = current->next++;
}
void DeleteTextures(int n, const uint32_t* ids) {
  for (int i = 0; i < n; ++i) current->textures.erase(ids[i]);
}
void BindTexture(uint32_t, uint32_t id) { current->bound = id; }
void TexParameteri(uint32_t, uint32_t, int) {}
// Target, level and format are ignored: the pixels are taken as four bytes per texel, and without
// data the texture starts as zeros.
void TexImage2D(uint32_t, int, int, int w, int h, int, uint32_t, uint32_t, const void* data) {
  FakeGl::Texture& t = current->textures[current->bound];
  t.w = w;
  t.h = h;
  t.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
  if (data) std::memcpy(t.rgba.data(), data, t.rgba.size());
}
void TexSubImage2D(uint32_t, int, int x, int y, int w, int h, uint32_t, uint32_t, const void* data) {
  // The copy below reads tightly packed rows, which is right only with alignment 1 and row length
  // 0. A failed ASSERT returns from this function, so a bad upload copies nothing and cannot write
  // past the texture.
  ASSERT_EQ(current->alignment, 1);
  ASSERT_EQ(current->rowLength, 0);
  FakeGl::Texture& t = current->textures[current->bound];
  ASSERT_LE(x + w, t.w);
  ASSERT_LE(y + h, t.h);
  auto* src = static_cast<const uint8_t*>(data);
  // Source rows are w texels apart, destination rows t.w apart. In a texture 1024 wide, x = 3 on
  // row 2 starts at byte (2 * 1024 + 3) * 4 = 8204.
  for (int row = 0; row < h; ++row)
    std::memcpy(&t.rgba[(static_cast<size_t>(y + row) * t.w + x) * 4], src + static_cast<size_t>(row) * w * 4,
                static_cast<size_t>(w) * 4);
}
void PixelStorei(uint32_t name, int value) {
  if (name == 0x0CF5) current->alignment = value;
  if (name == 0x0CF2) current->rowLength = value;
}
void GetIntegerv(uint32_t name, int* out) {
  if (name == 0x8069) *out = static_cast<int>(current->bound);
  if (name == 0x0CF5) *out = current->alignment;
  if (name == 0x0CF2) *out = current->rowLength;
}
void GenerateMipmap(uint32_t) { ++current->mipmaps; }

// The rest of the GL table: there, so that it loads, but the atlas has no business calling it.
template <typename R, typename... Args>
R Unexpected(Args...) {
  ADD_FAILURE() << "the atlas called a GL function beyond textures";
  return R();
}
template <typename R, typename... Args>
void* UnexpectedLike(R (*)(Args...)) {
  return reinterpret_cast<void*>(&Unexpected<R, Args...>);
}

void* Loader(const char* name) {
  static const std::map<std::string, void*> functions = [] {
    std::map<std::string, void*> all;
#define LF_GL_UNEXPECTED(type, fn) all["gl" #fn] = UnexpectedLike(static_cast<type>(nullptr));
    LF_GL_FUNCTIONS(LF_GL_UNEXPECTED)
#undef LF_GL_UNEXPECTED
    all["glGenTextures"] = reinterpret_cast<void*>(&GenTextures);
    all["glDeleteTextures"] = reinterpret_cast<void*>(&DeleteTextures);
    all["glBindTexture"] = reinterpret_cast<void*>(&BindTexture);
    all["glTexParameteri"] = reinterpret_cast<void*>(&TexParameteri);
    all["glTexImage2D"] = reinterpret_cast<void*>(&TexImage2D);
    all["glTexSubImage2D"] = reinterpret_cast<void*>(&TexSubImage2D);
    all["glPixelStorei"] = reinterpret_cast<void*>(&PixelStorei);
    all["glGetIntegerv"] = reinterpret_cast<void*>(&GetIntegerv);
    all["glGenerateMipmap"] = reinterpret_cast<void*>(&GenerateMipmap);
    return all;
  }();
  auto it = functions.find(name);
  return it == functions.end() ? nullptr : it->second;
}

void* NoTexSubImage(const char* name) { return std::string(name) == "glTexSubImage2D" ? nullptr : Loader(name); }

class SpriteAtlasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    current = &fake;
    fake.bound = 77;  // someone else's texture, which must stay bound
    ASSERT_TRUE(gl::Load(&Loader, nullptr));
  }
  void TearDown() override {
    gl::Unload();
    current = nullptr;
  }

  // The texel of `region` at normalized `at` (0, 0 = the sprite's top-left).
  Vec4 Sample(const SpriteRegion& region, Vec2 at) const {
    // The region's texture pointer carries the GL id itself, not an address. `at` throws if that
    // texture has been deleted or never got an image.
    const FakeGl::Texture& t = fake.textures.at(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(region.texture)));
    Vec2 uv = region.uv.PointAt(at);
    // The clamp keeps a coordinate of exactly 1 inside: 1.0 * 1024 would be texel 1024, one past
    // the last.
    int x = std::min(static_cast<int>(uv.x * t.w), t.w - 1), y = std::min(static_cast<int>(uv.y * t.h), t.h - 1);
    const uint8_t* p = &t.rgba[(static_cast<size_t>(y) * t.w + x) * 4];
    return Vec4(p[0], p[1], p[2], p[3]) / 255.0f;
  }

  static Sprite Quadrants() {
    // Red, green / blue, white quarters, 8 x 8.
    std::vector<uint8_t> px(8 * 8 * 4);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        uint8_t* p = &px[(y * 8 + x) * 4];
        // The lower half adds 2 and the right half 1: x = 5, y = 2 gives 1, green; x = 1, y = 6
        // gives 2, blue.
        int q = (y >= 4 ? 2 : 0) + (x >= 4 ? 1 : 0);
        const uint8_t colors[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
        std::memcpy(p, colors[q], 4);
      }
    Sprite s;
    s.SetPixels(8, 8, px);
    return s;
  }

  FakeGl fake;
  // Destroyed after TearDown, when the GL table is unloaded and `current` is null, so its
  // destructor cannot count on the fake.
  SpriteAtlas atlas;
};

TEST_F(SpriteAtlasTest, SpritesShareAPageAndTheirRegionsShowTheirPixels) {
  Sprite a = Quadrants();
  Sprite b = Sprite::MakeShape(SpriteShape::Circle, 32, 32);
  SpriteRegion ra = atlas.Get(a), rb = atlas.Get(b);
  ASSERT_TRUE(ra);
  ASSERT_TRUE(rb);
  EXPECT_EQ(ra.texture, rb.texture) << "one page, one draw call";
  EXPECT_EQ(atlas.White().texture, ra.texture) << "plain images batch with sprites";
  EXPECT_EQ(Sample(ra, {0.1f, 0.1f}), Vec4(1, 0, 0, 1));
  EXPECT_EQ(Sample(ra, {0.9f, 0.1f}), Vec4(0, 1, 0, 1));
  EXPECT_EQ(Sample(ra, {0.1f, 0.9f}), Vec4(0, 0, 1, 1));
  EXPECT_EQ(Sample(ra, {0.9f, 0.9f}), Vec4(1, 1, 1, 1));
  EXPECT_EQ(Sample(rb, {0.5f, 0.5f}).a, 1.0f);
  // 0.02 * 32 is 0.64, so this reads the corner texel, which the circle leaves transparent.
  EXPECT_EQ(Sample(rb, {0.02f, 0.02f}).a, 0.0f);
  EXPECT_EQ(Sample(atlas.White(), {0.5f, 0.5f}), Vec4(1.0f));
  EXPECT_EQ(fake.bound, 77u) << "the caller's binding is back";
  // Uploads need alignment 1, so finding 4 here shows that the atlas restored it.
  EXPECT_EQ(fake.alignment, 4);
}

TEST_F(SpriteAtlasTest, PaddingRepeatsTheEdgePixels) {
  Sprite a = Quadrants();
  SpriteRegion r = atlas.Get(a);
  // One texel outside the top-left corner is still red, not a neighbour's colour.
  Vec2 texel(1.0f / SpriteAtlas::kPageSize);
  // A rectangle of no size, one texel up and left of the sprite, makes Sample read that single
  // padding texel.
  SpriteRegion outside{r.texture, UiRect{r.uv.min - texel, r.uv.min - texel}};
  EXPECT_EQ(Sample(outside, {0, 0}), Vec4(1, 0, 0, 1));
}

TEST_F(SpriteAtlasTest, ChangedPixelsAreCopiedAgainInPlace) {
  Sprite a = Quadrants();
  SpriteRegion before = atlas.Get(a);
  std::vector<uint8_t> black(8 * 8 * 4, 0);
  // Sets only the alpha bytes, for opaque black; left at zero, the pixels would be transparent.
  for (size_t i = 3; i < black.size(); i += 4) black[i] = 255;
  a.SetPixels(8, 8, black);
  SpriteRegion after = atlas.Get(a);
  EXPECT_EQ(after.uv, before.uv);
  EXPECT_EQ(Sample(after, {0.1f, 0.1f}), Vec4(0, 0, 0, 1));
}

TEST_F(SpriteAtlasTest, BigSpritesGetATextureOfTheirOwn) {
  Sprite big = Sprite::MakeShape(SpriteShape::Solid, 1024, 16);
  Sprite small = Sprite::MakeShape(SpriteShape::Solid, 16, 16);
  SpriteRegion rb = atlas.Get(big), rs = atlas.Get(small);
  EXPECT_NE(rb.texture, rs.texture);
  // The region spans the whole texture, unlike one that shares a page.
  EXPECT_EQ(rb.uv, (UiRect{Vec2(0.0f), Vec2(1.0f)}));
  EXPECT_EQ(fake.mipmaps, 1);
  atlas.ReleaseAll();
  // Both the shared page and the big sprite's own texture must be gone.
  EXPECT_TRUE(fake.textures.empty());
}

TEST_F(SpriteAtlasTest, FullPagesOpenNewOnes) {
  std::vector<Sprite> sprites;
  for (int i = 0; i < 6; ++i) sprites.push_back(Sprite::MakeShape(SpriteShape::Solid, 500, 500));
  std::vector<const void*> pages;
  for (const Sprite& s : sprites) {
    SpriteRegion r = atlas.Get(s);
    ASSERT_TRUE(r);
    if (std::find(pages.begin(), pages.end(), r.texture) == pages.end()) pages.push_back(r.texture);
  }
  // Two across take 1000 of 1024 texels and a third would need 1500, so four fill the first page
  // and the other two open the second.
  EXPECT_EQ(pages.size(), 2u) << "two rows of two 500-pixel sprites fit a 1024 page";
}

TEST_F(SpriteAtlasTest, WithoutTheNeededGlFunctionsNothingIsUploaded) {
  SpriteAtlas lacking;
  const char* missing = nullptr;
  // SetUp has already loaded the full table; this second load fails, and `missing` receives the
  // name of the absent function.
  EXPECT_FALSE(gl::Load(&NoTexSubImage, &missing));
  EXPECT_STREQ(missing, "glTexSubImage2D");
  EXPECT_FALSE(lacking.Ready());
  Sprite s = Sprite::MakeShape(SpriteShape::Circle, 8, 8);
  EXPECT_FALSE(lacking.Get(s));
  EXPECT_FALSE(lacking.White());
  EXPECT_TRUE(fake.textures.empty());
}

}  // namespace
}  // namespace lf
