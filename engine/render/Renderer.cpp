/*
 * Draws a scene into an offscreen framebuffer, runs the UI pass and copies the finished picture to
 * the window. Visible mesh slots are gathered into instanced batches, whose instances go into one
 * shared buffer; opaque batches are drawn first, then the sky, see-through batches and particles.
 * GL objects, uploaded meshes, textures and batches persist between frames in one implementation
 * object, while the instance lists and statistics are refilled each frame. Initialisation has to
 * succeed before anything is drawn, and Render attempts it on demand. The finished framebuffer is
 * kept after presenting, so it can be shown again or read back as an image.
 */
#include "engine/render/Renderer.h"

#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/gl/GlApi.h"
#include "engine/gl/TextureUpload.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderShaders.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Window.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

namespace lf {

namespace {

// A batch that has been empty this many frames is dropped (materials swapped, objects gone).
constexpr int kBatchIdleFrames = 120;
constexpr GLuint kInstanceFirstAttribute = 3;  // four columns of the model matrix
constexpr GLuint kInstanceColorAttribute = 7;  // then colour, emission and unlit

// The copy of a mesh on the GPU. A version that differs from the mesh's own makes Upload send the
// vertices again.
struct GpuMesh {
  GLuint vbo = 0;
  uint64_t version = 0;
};

// Plain opaque materials (no texture) differ only in values each instance carries, so one
// batch holds a mesh slot in all of them (key material null); a textured or translucent
// material keeps batches of its own. Faded renderers (opacity below 1) of plain materials share
// a see-through batch per mesh slot, their opacity in each instance's alpha.
struct BatchKey {
  uint64_t mesh;
  uint32_t slot;
  const Material* material;
  bool faded;
  bool operator==(const BatchKey&) const = default;
};

bool SharesBatches(const Material& m) { return m.texture.empty() && !m.IsTranslucent(); }

// What the instance buffer holds for one drawn instance.
struct Instance {
  // Has to stay the first member: DrawBatches finds the four matrix columns by counting from the
  // start of the instance, without offsetof.
  Mat4 model;
  Vec4 color;
  Vec4 emissionUnlit;  // rgb: emission; a: 1 unlit, 0 lit
};

struct BatchKeyHash {
  size_t operator()(const BatchKey& k) const {
    size_t h = std::hash<uint64_t>()(k.mesh);
    // Mixing affects lookup speed alone; keys whose hashes collide are still told apart by
    // BatchKey's equality.
    h ^= std::hash<const void*>()(k.material) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h ^ (static_cast<size_t>(k.slot) * 0x85EBCA6Bu) ^ static_cast<size_t>(k.faded);
  }
};

struct Batch {
  BatchKey key{};
  const Mesh* mesh = nullptr;  // valid while it has instances this frame
  const Material* material = nullptr;  // its own material, or null for shared plain ones
  bool seeThrough = false;             // drawn with the translucent surfaces
  SubMesh range;
  std::vector<Instance> instances;
  // Counted in instances, not bytes. UploadInstances sets it and DrawBatches multiplies it by
  // sizeof(Instance).
  size_t instanceOffset = 0;  // first matrix in the instance buffer
  float farthest = 0.0f;      // for translucent ordering
  int idleFrames = 0;
};

// The six planes of the view volume, each (normal, distance) with the inside positive.
struct Frustum {
  Vec4 planes[6];

  // A point is inside when its clip x, y and z each lie between -w and w. Written as w + x >= 0, w
  // - x >= 0 and so on, each test is a plane made from the fourth row plus or minus another row.
  explicit Frustum(const Mat4& m) {
    // glm indexes a matrix by column first, so a row is gathered across the four columns.
    auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    Vec4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) {
      float len = glm::length(Vec3(raw[i]));
      // Dividing by the normal's length turns the plane value into a distance in world units,
      // which Intersects can compare with a radius. A zero normal is left alone to avoid dividing
      // by zero.
      planes[i] = len > 0.0f ? raw[i] / len : raw[i];
    }
  }
  // A sphere is rejected once it lies wholly behind one plane. With the centre 3 units behind,
  // radius 2 is rejected (-3 < -2) and radius 4 is kept. Near a corner of the volume a sphere that
  // is really outside can pass, which costs a draw but loses nothing visible.
  bool Intersects(Vec3 centre, float radius) const {
    for (const Vec4& p : planes)
      if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
    return true;
  }
};

struct Lighting {
  Vec3 toLight;
  Vec3 lightColor;
  Vec3 ambient;
  Vec3 fogColor;
  Vec3 fog;  // start, end, on
  const Material* sky = nullptr;
};

// The longest of the three axis columns, used to grow a bounding radius. Scale (1, 3, 2) gives 3,
// so a radius of 0.5 becomes 1.5. Squared lengths are compared so that one square root is enough,
// and mirrored axes count by their size.
float MaxScale(const Mat4& m) {
  return std::sqrt(std::max({glm::dot(Vec3(m[0]), Vec3(m[0])), glm::dot(Vec3(m[1]), Vec3(m[1])),
                             glm::dot(Vec3(m[2]), Vec3(m[2]))}));
}

}  // namespace

struct Renderer::Impl {
  Window& window;
  RendererOptions options;
  std::vector<Overlay> overlays;
  RenderStats stats;
  bool ready = false;
  // Set when a shader program does not build, so that Render does not compile again every frame.
  // Shutdown leaves it set; a direct call to Init still makes another attempt.
  bool failed = false;
  bool haveFrame = false;
  bool glErrorReported = false;

  ShaderProgram meshProgram;
  ShaderProgram skyProgram;
  ShaderProgram particleProgram;
  GLuint meshVao = 0, emptyVao = 0, particleVao = 0;
  GLuint instanceVbo = 0, particleVbo = 0;
  // Both capacities are in bytes. They grow as needed and go back to zero in Shutdown.
  size_t instanceCapacity = 0, particleCapacity = 0;

  GLuint fbo = 0, colorRb = 0, depthRb = 0;
  GLuint resolveFbo = 0, resolveRb = 0;
  // A sample count of 0 means the scene is drawn into a plain buffer and no resolve target exists.
  int width = 0, height = 0, samples = 0;

  std::unordered_map<uint64_t, GpuMesh> meshes;
  std::unordered_map<std::string, GLuint> textures;  // 0: the file could not be used
  // Maps a key to its position in batches, so it must be rebuilt whenever batches are erased.
  std::unordered_map<BatchKey, size_t, BatchKeyHash> batchIndex;
  std::vector<Batch> batches;
  // These point into batches, so they hold good until that vector grows or is pruned.
  // CollectBatches fills them after doing both.
  std::vector<Batch*> opaque, translucent;
  // One list for each group in DrawParticles, with eight floats per particle: position, size, then
  // colour.
  std::vector<float> particleData[4];
  Material defaultMaterial = Material::MakeColor(Vec4(0.8f, 0.8f, 0.8f, 1.0f));

  Impl(Window& w, RendererOptions o) : window(w), options(std::move(o)) {}

  bool Init();
  void Shutdown();
  bool EnsureTargets(int w, int h);
  void DestroyTargets();
  void Render(Scene& scene);
  void DrawWorld(Scene& scene, const Camera& camera, const Lighting& light);
  Lighting ResolveLighting(Scene& scene) const;
  void CollectBatches(Scene& scene, const Camera& camera);
  void UploadInstances();
  void DrawBatches(const std::vector<Batch*>& list, const Mat4& viewProj, Vec3 cameraPos, const Lighting& light);
  void DrawSky(const Mat4& viewProj, const Lighting& light);
  void DrawParticles(Scene& scene, const Camera& camera, const Mat4& viewProj, const Lighting& light);
  const GpuMesh* Upload(const Mesh& mesh);
  GLuint Texture(const std::string& file);
  void DrawOverlay();
  void Present();
  void ShowFinishedFrame();
  void CheckGlError(const char* phase);
  // The single-sample buffer that holds the picture. ReadPixels cannot read a multisampled
  // framebuffer, so with multisampling the resolved copy is used.
  GLuint FinishedFramebuffer() const { return samples > 0 ? resolveFbo : fbo; }
};

// ---------------------------------------------------------------------------------------------

bool Renderer::Impl::Init() {
  if (ready) return true;
  // This failure leaves `failed` unset, so a later Render may try again once a window is open.
  if (!window.IsOpen()) {
    Log::Error("Renderer: init failed: no open window");
    return false;
  }
  bool gles = window.IsGles();
  // Building stops at the first program that fails. Shutdown then runs with most names still zero,
  // which GL's delete calls ignore.
  if (!meshProgram.Build("mesh", gles, shaders::kMeshVertex, shaders::kMeshFragment) ||
      !skyProgram.Build("sky", gles, shaders::kSkyVertex, shaders::kSkyFragment) ||
      !particleProgram.Build("particle", gles, shaders::kParticleVertex, shaders::kParticleFragment)) {
    Shutdown();
    failed = true;
    return false;
  }
  gl::GenVertexArrays(1, &meshVao);
  // Holds no attributes. Core profiles still want a vertex array bound for a draw, even one that
  // reads no buffers, as the sky's does.
  gl::GenVertexArrays(1, &emptyVao);
  gl::GenVertexArrays(1, &particleVao);
  gl::GenBuffers(1, &instanceVbo);
  gl::GenBuffers(1, &particleVbo);

  gl::BindVertexArray(meshVao);
  for (GLuint a = 0; a < 3; ++a) gl::EnableVertexAttribArray(a);
  // Covers locations 3 to 8: four matrix columns, colour, then emission and unlit. A divisor of 1
  // moves them on once per instance instead of once per vertex. The pointers themselves are set
  // for each batch in DrawBatches.
  for (GLuint a = kInstanceFirstAttribute; a <= kInstanceColorAttribute + 1; ++a) {
    gl::EnableVertexAttribArray(a);
    gl::VertexAttribDivisor(a, 1);
  }
  gl::BindVertexArray(particleVao);
  // Location 1 carries position and size, location 2 colour, both once per particle. No buffer
  // supplies the corners of the quad.
  for (GLuint a = 1; a <= 2; ++a) {
    gl::EnableVertexAttribArray(a);
    gl::VertexAttribDivisor(a, 1);
  }
  gl::BindVertexArray(0);

  GLint maxSamples = 0;
  gl::GetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // A request for 8 samples where the driver offers 4 gives 4; a negative request gives 0.
  samples = std::clamp(options.msaaSamples, 0, static_cast<int>(maxSamples));
  ready = true;
  return true;
}

void Renderer::Impl::Shutdown() {
  // Once the context is gone it has taken every GL object with it; only the names remain.
  bool live = window.IsOpen() && gl::DeleteBuffers;
  for (ShaderProgram* p : {&meshProgram, &skyProgram, &particleProgram}) live ? p->Destroy() : p->Forget();
  if (live) {
    for (auto& [uid, gpu] : meshes) gl::DeleteBuffers(1, &gpu.vbo);
    for (auto& [file, texture] : textures)
      if (texture) gl::DeleteTextures(1, &texture);
    GLuint buffers[2] = {instanceVbo, particleVbo};
    gl::DeleteBuffers(2, buffers);
    GLuint vaos[3] = {meshVao, emptyVao, particleVao};
    gl::DeleteVertexArrays(3, vaos);
    DestroyTargets();
  }
  // The bookkeeping is reset whether or not the context is alive, so that a later Init starts from
  // zero names and meshes and textures are uploaded again on first use.
  meshes.clear();
  textures.clear();
  instanceVbo = particleVbo = meshVao = emptyVao = particleVao = 0;
  instanceCapacity = particleCapacity = 0;
  fbo = resolveFbo = colorRb = depthRb = resolveRb = 0;
  width = height = 0;
  batches.clear();
  batchIndex.clear();
  ready = false;
  haveFrame = false;
}

void Renderer::Impl::DestroyTargets() {
  // GL skips zero names when deleting, so this also works on targets that were partly made or not
  // made at all.
  GLuint fbos[2] = {fbo, resolveFbo};
  gl::DeleteFramebuffers(2, fbos);
  GLuint rbs[3] = {colorRb, depthRb, resolveRb};
  gl::DeleteRenderbuffers(3, rbs);
  fbo = resolveFbo = colorRb = depthRb = resolveRb = 0;
  width = height = 0;
}

bool Renderer::Impl::EnsureTargets(int w, int h) {
  // The fbo test matters after targets are destroyed: width and height are then 0, and a 0 by 0
  // request would otherwise pass as already satisfied.
  if (w == width && h == height && fbo) return true;
  DestroyTargets();
  // A window without any area has no targets, and Render skips the frame.
  if (w <= 0 || h <= 0) return false;
  auto makeRb = [](GLuint& rb, int count, GLenum format, int rw, int rh) {
    gl::GenRenderbuffers(1, &rb);
    gl::BindRenderbuffer(GL_RENDERBUFFER, rb);
    // A count of 0 allocates ordinary single-sample storage, so one helper serves both kinds of
    // buffer.
    gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, count, format, rw, rh);
  };
  // Colour and depth take the same sample count; a framebuffer with mixed counts would be
  // incomplete.
  makeRb(colorRb, samples, GL_RGBA8, w, h);
  makeRb(depthRb, samples, GL_DEPTH_COMPONENT24, w, h);
  gl::GenFramebuffers(1, &fbo);
  gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
  gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb);
  gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb);
  bool complete = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // The resolve target needs no depth buffer, because Present copies colour alone.
  if (complete && samples > 0) {
    makeRb(resolveRb, 0, GL_RGBA8, w, h);
    gl::GenFramebuffers(1, &resolveFbo);
    gl::BindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveRb);
    complete = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    Log::Error("Renderer: framebuffer failed: %dx%d with %d samples", w, h, samples);
    DestroyTargets();
    if (samples > 0) {
      // Multisampling is a nicety; fall back to a plain buffer.
      samples = 0;
      // Recurses at most once, as samples is now 0. It stays 0 until the next Init, so later
      // resizes go straight to a plain buffer.
      return EnsureTargets(w, h);
    }
    return false;
  }
  width = w;
  height = h;
  // The new buffers hold no picture yet, so ShowLastFrame and ReadLastFrame must wait for the next
  // Render.
  haveFrame = false;
  return true;
}

// ---------------------------------------------------------------------------------------------

void Renderer::Impl::Render(Scene& scene) {
  // The measured time runs through Present, so it includes any wait while the window swaps
  // buffers.
  auto started = std::chrono::steady_clock::now();
  if (!ready && (failed || !Init())) return;
  if (!EnsureTargets(window.View().width, window.View().height)) return;
  // The overlay shows this frame's world figures, and what is only known once a frame is
  // done (UI draws, render time) from the previous one.
  RenderStats previous = stats;
  stats = RenderStats{};
  stats.uiDrawCalls = previous.uiDrawCalls;
  stats.renderMilliseconds = previous.renderMilliseconds;
  stats.frameMilliseconds = Time::UnscaledDeltaTime() * 1000.0f;

  gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
  gl::Viewport(0, 0, width, height);
  // Both the scissor test and the depth mask limit what a clear touches. If either were left over
  // from earlier drawing, parts of the old picture or depth would survive.
  gl::Disable(GL_SCISSOR_TEST);
  gl::DepthMask(GL_TRUE);
  Lighting light = ResolveLighting(scene);
  // The fog colour is the background wherever no sky or object is drawn, so fully fogged objects
  // merge into it.
  gl::ClearColor(light.fogColor.r, light.fogColor.g, light.fogColor.b, 1.0f);
  gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // Without a main camera the frame is just the background, and the UI is still drawn.
  if (Camera* camera = Camera::Main(&scene)) DrawWorld(scene, *camera, light);
  CheckGlError("the world pass");

  window.BeginImGuiFrame();
  // Overlays run in the order they were added. They must be called between the begin and end of
  // the ImGui frame, where widgets can be submitted.
  for (auto& overlay : overlays) overlay(scene);
  if (window.DebugOverlayVisible()) DrawOverlay();
  window.EndImGuiFrame();
  CheckGlError("the UI pass");
  // Each ImGui command counts as one draw call. Without a context or draw data the previous figure
  // stays.
  if (ImDrawData* data = ImGui::GetCurrentContext() ? ImGui::GetDrawData() : nullptr) {
    stats.uiDrawCalls = 0;
    for (int i = 0; i < data->CmdListsCount; ++i) stats.uiDrawCalls += data->CmdLists[i]->CmdBuffer.Size;
  }
  stats.drawCalls = stats.worldDrawCalls + stats.uiDrawCalls;

  Present();
  haveFrame = true;
  CheckGlError("presenting");
  stats.renderMilliseconds =
      std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - started).count();
}

Lighting Renderer::Impl::ResolveLighting(Scene& scene) const {
  // A scene without settings is drawn with their defaults, worked out once.
  static const RenderSettings::SceneLighting kDefaults = RenderSettings().ResolvedLighting();
  const RenderSettings* s = scene.One<RenderSettings>();
  RenderSettings::SceneLighting in = s ? s->ResolvedLighting() : kDefaults;
  Lighting l;
  // Turns the direction of travel into the direction towards the light: light going straight down,
  // (0, -1, 0), becomes (0, 1, 0).
  l.toLight = -in.lightDirection;
  // Intensity is folded in here, so the shaders get one colour. At intensity 0.5 the colour (1,
  // 0.96, 0.88) becomes (0.5, 0.48, 0.44).
  l.lightColor = Vec3(in.lightColor) * in.lightIntensity;
  l.ambient = Vec3(in.ambientColor);
  l.fogColor = Vec3(in.fogColor);
  l.fog = Vec3(in.fogStart, in.fogEnd, in.fog ? 1.0f : 0.0f);
  l.sky = in.sky;
  return l;
}

void Renderer::Impl::DrawWorld(Scene& scene, const Camera& camera, const Lighting& light) {
  Mat4 viewProj = camera.RenderViewProjectionMatrix();
  Vec3 cameraPos = camera.transform().Position() + camera.RenderOffset();

  gl::Enable(GL_DEPTH_TEST);
  // The sky lies at the far plane, where its depth equals the cleared value. A strict less-than
  // test would reject it.
  gl::DepthFunc(GL_LEQUAL);
  gl::Enable(GL_CULL_FACE);
  gl::CullFace(GL_BACK);
  // The view flips z (the world keeps +z forward), which mirrors the winding on screen.
  gl::FrontFace(GL_CW);
  gl::Disable(GL_BLEND);

  // The order is fixed: collecting fills the lists, uploading gives each batch its offset, and
  // drawing reads those offsets.
  CollectBatches(scene, camera);
  UploadInstances();
  DrawBatches(opaque, viewProj, cameraPos, light);
  // Drawn after the opaque batches so that the depth test skips the sky pixels they cover, and
  // before the see-through ones so that those blend over it.
  DrawSky(viewProj, light);

  gl::Enable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque. Alpha 0.5 over 1 gives 0.5 +
  // 1 * 0.5 = 1; with the colour factors it would be 0.25 + 0.5 = 0.75.
  gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // See-through surfaces and particles are still hidden by opaque ones, but they do not write
  // depth and so cannot cut out what is drawn after them.
  gl::DepthMask(GL_FALSE);
  DrawBatches(translucent, viewProj, cameraPos, light);
  DrawParticles(scene, camera, viewProj, light);
  gl::DepthMask(GL_TRUE);
  gl::Disable(GL_BLEND);
  gl::BindVertexArray(0);
}

void Renderer::Impl::CollectBatches(Scene& scene, const Camera& camera) {
  // Only the instances go. The batches stay, so their keys and allocated memory are reused from
  // frame to frame.
  for (auto& b : batches) b.instances.clear();
  Frustum frustum(camera.RenderViewProjectionMatrix());
  for (MeshRenderer* r : scene.Enabled<MeshRenderer>()) {
    const Mesh* mesh = r->mesh.Get();
    // Renderers with nothing to show are skipped here and are not counted as culled.
    if (!mesh || mesh->Vertices().empty() || r->Opacity() <= 0.0f) continue;
    const bool faded = r->Opacity() < 1.0f;
    const Mat4& model = r->transform().LocalToWorld();
    Vec3 centre = Vec3(model * Vec4(mesh->BoundsCenter(), 1.0f));
    if (!frustum.Intersects(centre, mesh->BoundsRadius() * MaxScale(model))) {
      ++stats.culled;
      continue;
    }
    const auto& subMeshes = mesh->SubMeshes();
    for (uint32_t slot = 0; slot < subMeshes.size(); ++slot) {
      if (subMeshes[slot].count == 0) continue;
      const Material* material = r->MaterialForSlot(slot);
      if (!material) material = &defaultMaterial;
      const Material* own = SharesBatches(*material) ? nullptr : material;
      BatchKey key{mesh->Uid(), slot, own, faded};
      // A new key gets the current size, which is the index of the batch appended on the next
      // line; a known key keeps its old index. The reference taken below lasts until another batch
      // is appended, so it is fetched again for every slot.
      auto [it, added] = batchIndex.try_emplace(key, batches.size());
      if (added) batches.emplace_back().key = key;
      Batch& b = batches[it->second];
      // Refreshed on each use, because a batch that sat idle may still hold a mesh pointer or
      // range from an earlier frame.
      b.mesh = mesh;
      b.material = own;
      b.seeThrough = faded || material->IsTranslucent();
      b.range = subMeshes[slot];
      Vec4 color = material->color;
      // Material alpha and renderer opacity multiply: 0.8 at opacity 0.5 is drawn at 0.4.
      color.a *= r->Opacity();
      b.instances.push_back({model, color,
                             Vec4(Vec3(material->emission), material->kind == MaterialKind::Lit ? 0.0f : 1.0f)});
    }
  }

  // Forget batches unused for a while (materials swapped, objects gone); indices shift, so the
  // index is rebuilt from the keys the batches keep.
  bool prune = false;
  for (auto& b : batches) {
    // One use resets the count. A batch survives 120 empty frames in a row and is dropped on the
    // 121st.
    b.idleFrames = b.instances.empty() ? b.idleFrames + 1 : 0;
    prune = prune || b.idleFrames > kBatchIdleFrames;
  }
  if (prune) {
    std::erase_if(batches, [](const Batch& b) { return b.idleFrames > kBatchIdleFrames; });
    batchIndex.clear();
    for (size_t i = 0; i < batches.size(); ++i) batchIndex[batches[i].key] = i;
  }

  // Pointers into batches are taken from here on, once the vector no longer grows or shrinks this
  // frame.
  opaque.clear();
  translucent.clear();
  Vec3 eye = camera.transform().Position();
  for (auto& b : batches) {
    if (b.instances.empty()) continue;
    if (!b.seeThrough) {
      opaque.push_back(&b);
      continue;
    }
    // Measured from the eye to the instance's origin, the matrix's fourth column, not to the
    // centre of its bounds.
    auto distance = [&](const Instance& i) { return glm::length(Vec3(i.model[3]) - eye); };
    // Far instances come first within a batch, and the batches are then ordered by their farthest
    // instance. A batch with instances at 10 and 2 is therefore drawn whole before one at 5.
    std::sort(b.instances.begin(), b.instances.end(),
              [&](const Instance& x, const Instance& y) { return distance(x) > distance(y); });
    b.farthest = distance(b.instances.front());
    translucent.push_back(&b);
  }
  // Puts batches with the same material side by side, so DrawBatches changes texture less often.
  // The shared plain batches, whose material is null, also end up together.
  std::sort(opaque.begin(), opaque.end(), [](const Batch* a, const Batch* b) { return a->material < b->material; });
  std::sort(translucent.begin(), translucent.end(),
            [](const Batch* a, const Batch* b) { return a->farthest > b->farthest; });
}

void Renderer::Impl::UploadInstances() {
  size_t total = 0;
  // Batches are laid end to end, opaque ones first. Opaque batches of 3 and 2 instances followed
  // by a see-through one of 4 get offsets 0, 3 and 5, for a total of 9.
  for (auto* list : {&opaque, &translucent})
    for (Batch* b : *list) {
      b->instanceOffset = total;
      total += b->instances.size();
    }
  if (total == 0) return;
  gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  size_t bytes = total * sizeof(Instance);
  // At least doubles when it has to grow, so a slowly growing scene does not change the size every
  // frame. A need of 1100 bytes against a capacity of 1000 gives 2000; a need of 5000 gives 5000.
  if (bytes > instanceCapacity) instanceCapacity = std::max(bytes, instanceCapacity * 2);
  // Orphaning the buffer each frame lets the driver keep the previous one in flight.
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_STREAM_DRAW);
  for (auto* list : {&opaque, &translucent})
    for (Batch* b : *list)
      gl::BufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(b->instanceOffset * sizeof(Instance)),
                        static_cast<GLsizeiptr>(b->instances.size() * sizeof(Instance)), b->instances.data());
}

const GpuMesh* Renderer::Impl::Upload(const Mesh& mesh) {
  // Creates an empty entry on first sight, with vbo 0 marking it as not yet uploaded. The returned
  // pointer stays good while other meshes are added, since unordered_map does not move its
  // elements.
  GpuMesh& gpu = meshes[mesh.Uid()];
  if (gpu.vbo && gpu.version == mesh.Version()) return &gpu;
  if (!gpu.vbo) gl::GenBuffers(1, &gpu.vbo);
  gl::BindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  const auto& vertices = mesh.Vertices();
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(),
                 GL_STATIC_DRAW);
  gpu.version = mesh.Version();
  return &gpu;
}

GLuint Renderer::Impl::Texture(const std::string& file) {
  // A stored 0 is returned like any other result, so a file that failed to load is neither read
  // nor warned about again until Shutdown clears the cache.
  auto it = textures.find(file);
  if (it != textures.end()) return it->second;
  GLuint texture = 0;
  ImageData image;
  std::string path = file;
  // Relative names are looked up under the content root: "a/b.png" with root "content" becomes
  // "content/a/b.png". Names starting with a slash are used as they are. The cache key remains the
  // name as given.
  if (!file.empty() && file[0] != '/' && !options.contentRoot.empty()) path = options.contentRoot + "/" + file;
  if (ImageFile::Load(path, image)) {
    texture = TextureUpload::Create({image.width, image.height, image.rgba.data()}, {.repeat = true, .mipmaps = true});
  } else {
    Log::Warning("Renderer: texture missing: '%s' is drawn without its texture", file.c_str());
  }
  textures.emplace(file, texture);
  return texture;
}

void Renderer::Impl::DrawBatches(const std::vector<Batch*>& list, const Mat4& viewProj, Vec3 cameraPos,
                                 const Lighting& light) {
  if (list.empty()) return;
  // Uniforms belong to the program in use, so this comes before the Set calls.
  meshProgram.Use();
  meshProgram.Set("uViewProj", viewProj);
  meshProgram.Set("uCameraPos", cameraPos);
  meshProgram.Set("uToLight", light.toLight);
  meshProgram.Set("uLightColor", light.lightColor);
  meshProgram.Set("uAmbient", light.ambient);
  meshProgram.Set("uFogColor", light.fogColor);
  meshProgram.Set("uFog", light.fog);
  meshProgram.Set("uTexture", 0);
  gl::BindVertexArray(meshVao);
  // Starts at a value that differs from 0, so the first batch sets uUseTexture and the binding
  // even when it has no texture.
  GLuint current = ~0u;  // the bound texture
  for (const Batch* b : list) {
    const GpuMesh* gpu = Upload(*b->mesh);
    GLuint texture = b->material && !b->material->texture.empty() ? Texture(b->material->texture) : 0;
    if (texture != current) {
      current = texture;
      meshProgram.Set("uUseTexture", texture ? 1 : 0);
      gl::ActiveTexture(GL_TEXTURE0);
      gl::BindTexture(GL_TEXTURE_2D, texture);
    }
    // Bound here because Upload returns without binding anything when the mesh is already up to
    // date. VertexAttribPointer records whichever buffer is bound at the time of the call.
    gl::BindBuffer(GL_ARRAY_BUFFER, gpu->vbo);
    const GLsizei stride = sizeof(MeshVertex);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    gl::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    // The draw call has no argument for a first instance, so the batch's start is built into the
    // pointers, which are set again for every batch.
    const size_t first = b->instanceOffset * sizeof(Instance);
    for (GLuint column = 0; column < 4; ++column)
      gl::VertexAttribPointer(kInstanceFirstAttribute + column, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<const void*>(first + column * sizeof(Vec4)));
    gl::VertexAttribPointer(kInstanceColorAttribute, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<const void*>(first + offsetof(Instance, color)));
    gl::VertexAttribPointer(kInstanceColorAttribute + 1, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<const void*>(first + offsetof(Instance, emissionUnlit)));
    GLsizei count = static_cast<GLsizei>(b->instances.size());
    gl::DrawArraysInstanced(GL_TRIANGLES, static_cast<GLint>(b->range.first), static_cast<GLsizei>(b->range.count),
                            count);
    ++stats.worldDrawCalls;
    stats.instances += count;
    // Vertices are not indexed, so three make a triangle: a range of 36 drawn for 10 instances
    // adds 120.
    stats.triangles += count * static_cast<int>(b->range.count / 3);
  }
}

void Renderer::Impl::DrawSky(const Mat4& viewProj, const Lighting& light) {
  if (!light.sky) return;
  const Material& sky = *light.sky;
  // The sky leaves depth untouched and is drawn whichever way its triangle winds. Both states are
  // put back below for the passes that follow.
  gl::DepthMask(GL_FALSE);
  gl::Disable(GL_CULL_FACE);
  skyProgram.Use();
  skyProgram.Set("uInvViewProj", glm::inverse(viewProj));
  skyProgram.Set("uTop", Vec3(sky.skyTopColor));
  skyProgram.Set("uHorizon", Vec3(sky.skyHorizonColor));
  skyProgram.Set("uGround", Vec3(sky.groundColor));
  skyProgram.Set("uSharpness", sky.horizonSharpness);
  skyProgram.Set("uToSun", light.toLight);
  skyProgram.Set("uSunColor", Vec3(sky.sunColor));
  // The size is an angle in degrees, held to 0 to 45 and passed as its cosine. A size of 60 counts
  // as 45 and gives about 0.707; 0 gives 1.
  skyProgram.Set("uSunCos", std::cos(glm::radians(std::clamp(sky.sunSize, 0.0f, 45.0f))));
  skyProgram.Set("uFogColor", light.fogColor);
  skyProgram.Set("uFogOn", light.fog.z);
  gl::BindVertexArray(emptyVao);
  gl::DrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.worldDrawCalls;
  ++stats.triangles;
  gl::Enable(GL_CULL_FACE);
  gl::DepthMask(GL_TRUE);
}

void Renderer::Impl::DrawParticles(Scene& scene, const Camera& camera, const Mat4& viewProj, const Lighting& light) {
  // Groups: bit 0 additive, bit 1 round.
  for (auto& group : particleData) group.clear();
  Vec3 eye = camera.transform().Position();
  struct Sorted {
    float distance;
    Vec3 position;
    float size;
    Vec4 color;
  };
  std::vector<Sorted> alphaParticles[2];
  for (ParticleEffect* effect : scene.Enabled<ParticleEffect>()) {
    if (effect->ParticleCount() == 0) continue;
    // A covering round effect gives 0 | 2 = group 2, and an additive round one gives 1 | 2 = group
    // 3.
    int group = (effect->additive ? 1 : 0) | (effect->shape == ParticleShape::Round ? 2 : 0);
    for (const Particle& p : effect->Particles()) {
      Vec3 position = effect->WorldPosition(p);
      float size = effect->SizeOf(p);
      Vec4 color = effect->ColorOf(p);
      if (size <= 0.0f || color.a <= 0.0f) continue;
      // Additive blending gives the same sum in any order, so these go straight into their group.
      // Covering ones are set aside with their distance to be sorted first.
      if (effect->additive) {
        particleData[group].insert(particleData[group].end(),
                                   {position.x, position.y, position.z, size, color.r, color.g, color.b, color.a});
      } else {
        alphaParticles[group >> 1].push_back({glm::length(position - eye), position, size, color});
      }
    }
  }
  // Covering particles go far to near so that they blend in the right order.
  for (int round = 0; round < 2; ++round) {
    auto& list = alphaParticles[round];
    std::sort(list.begin(), list.end(), [](const Sorted& a, const Sorted& b) { return a.distance > b.distance; });
    // Shifting back gives the covering groups, 0 and 2.
    auto& out = particleData[round << 1];
    for (const Sorted& s : list)
      out.insert(out.end(), {s.position.x, s.position.y, s.position.z, s.size, s.color.r, s.color.g, s.color.b, s.color.a});
  }

  size_t total = 0;
  for (auto& group : particleData) total += group.size();
  if (total == 0) return;
  gl::BindBuffer(GL_ARRAY_BUFFER, particleVbo);
  size_t bytes = total * sizeof(float);
  if (bytes > particleCapacity) particleCapacity = std::max(bytes, particleCapacity * 2);
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleCapacity), nullptr, GL_STREAM_DRAW);

  Mat4 view = camera.RenderViewMatrix();
  particleProgram.Use();
  particleProgram.Set("uViewProj", viewProj);
  // The view matrix's rows are the camera axes in world space.
  particleProgram.Set("uCamRight", Vec3(view[0][0], view[1][0], view[2][0]));
  particleProgram.Set("uCamUp", Vec3(view[0][1], view[1][1], view[2][1]));
  particleProgram.Set("uCameraPos", eye);
  particleProgram.Set("uFogColor", light.fogColor);
  particleProgram.Set("uFog", light.fog);
  gl::BindVertexArray(particleVao);
  // Keeps the quads visible whichever way they wind; culling is turned on again after the loop.
  gl::Disable(GL_CULL_FACE);
  // In bytes. The groups are packed in drawing order: two particles in the first take 2 * 8 * 4 =
  // 64 bytes, so the next group starts at 64.
  size_t offset = 0;
  for (int group : {0, 2, 1, 3}) {  // covering ones first, glowing ones on top
    const auto& data = particleData[group];
    if (data.empty()) continue;
    gl::BufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(data.size() * sizeof(float)),
                      data.data());
    const GLsizei stride = 8 * sizeof(float);
    gl::VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset + 4 * sizeof(float)));
    // Additive particles add their colour, weighted by alpha, to what is there. Their alpha
    // factors of zero and one leave the target's alpha as it was.
    bool additive = group & 1;
    if (additive)
      gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
      gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    particleProgram.Set("uAdditive", additive ? 1 : 0);
    particleProgram.Set("uRound", (group & 2) ? 1 : 0);
    GLsizei count = static_cast<GLsizei>(data.size() / 8);
    gl::DrawArraysInstanced(GL_TRIANGLES, 0, 6, count);
    ++stats.worldDrawCalls;
    stats.particles += count;
    stats.triangles += count * 2;
    offset += data.size() * sizeof(float);
  }
  gl::Enable(GL_CULL_FACE);
}

void Renderer::Impl::DrawOverlay() {
  ImGui::SetNextWindowPos(ImVec2(8.0f, 8.0f));
  ImGui::SetNextWindowBgAlpha(0.6f);
  ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                           ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
  if (ImGui::Begin("##render_stats", nullptr, flags)) {
    float ms = stats.frameMilliseconds;
    // The frame rate is 1000 divided by the milliseconds, so 20 ms shows 50 fps. A frame time of
    // zero shows 0 instead of dividing by it.
    ImGui::Text("frame %.2f ms (%.0f fps), render %.2f ms", ms, ms > 0.0f ? 1000.0f / ms : 0.0f,
                stats.renderMilliseconds);
    // Summed here because stats.drawCalls is not filled in until the UI pass is over.
    ImGui::Text("draw calls %d (world %d, ui %d)", stats.worldDrawCalls + stats.uiDrawCalls, stats.worldDrawCalls,
                stats.uiDrawCalls);
    ImGui::Text("triangles %d, instances %d, culled %d, particles %d", stats.triangles, stats.instances,
                stats.culled, stats.particles);
  }
  // ImGui wants an End for each Begin, whatever Begin returned, so this stays outside the if.
  ImGui::End();
}

void Renderer::Impl::CheckGlError(const char* phase) {
  if (glErrorReported) return;
  // GL holds an error until it is asked, so the phase named is the stretch since the previous
  // check, not the exact call.
  GLenum error = gl::GetError();
  if (error == GL_NO_ERROR) return;
  // Once is enough to point at the fault; checking on would only cost time.
  Log::Error("Renderer: GL error: 0x%04x in %s", error, phase);
  glErrorReported = true;
}

void Renderer::Impl::Present() {
  // The scissor test clips blits as well, and the UI pass may have left it on.
  gl::Disable(GL_SCISSOR_TEST);
  if (samples > 0) {
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo);
    // Averages the samples into the resolve buffer. Source and destination are the same size, as
    // GL requires when resolving a multisampled buffer.
    gl::BlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  ShowFinishedFrame();
}

void Renderer::Impl::ShowFinishedFrame() {
  gl::BindFramebuffer(GL_READ_FRAMEBUFFER, FinishedFramebuffer());
  gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  const Window::Rect view = window.View();
  if (view.width != window.DrawableWidth() || view.height != window.DrawableHeight()) {
    gl::ClearColor(0.0f, 0.0f, 0.0f, 1.0f);  // the bars beside a pillarbox
    gl::Clear(GL_COLOR_BUFFER_BIT);
  }
  // GL counts rows from the bottom.
  const int bottom = window.DrawableHeight() - view.y - view.height;
  // view.y counts from the top, so it is turned round: a view at y 100 and 900 high in a drawable
  // of 1080 starts 80 rows from the bottom. If the view has changed size since the frame was
  // drawn, the blit scales the picture to fit.
  gl::BlitFramebuffer(0, 0, width, height, view.x, bottom, view.x + view.width, bottom + view.height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  window.Present();
}

// ---------------------------------------------------------------------------------------------

Renderer::Renderer(Window& window, RendererOptions options)
    : impl_(std::make_unique<Impl>(window, std::move(options))) {}

Renderer::~Renderer() { Shutdown(); }

bool Renderer::Init() { return impl_->Init(); }

void Renderer::Shutdown() {
  // Makes repeated calls harmless, including the destructor's after an explicit Shutdown. An Init
  // that failed has already cleaned up after itself.
  if (impl_->ready) impl_->Shutdown();
}

bool Renderer::IsReady() const { return impl_->ready; }

void Renderer::AddOverlay(Overlay overlay) { impl_->overlays.push_back(std::move(overlay)); }

void Renderer::Render(Scene& scene) {
  if (impl_->window.IsOpen()) impl_->Render(scene);
}

const RenderStats& Renderer::Stats() const { return impl_->stats; }

void Renderer::ShowLastFrame() {
  // Shows the stored picture without drawing the scene again. Present has already resolved it, so
  // copying is enough.
  if (impl_->ready && impl_->haveFrame && impl_->window.IsOpen()) impl_->ShowFinishedFrame();
}

bool Renderer::ReadLastFrame(ImageData& out) {
  Impl& r = *impl_;
  if (!r.ready || !r.haveFrame || !r.window.IsOpen()) {
    Log::Error("Renderer: no frame: there is no rendered frame to read");
    return false;
  }
  out.width = r.width;
  out.height = r.height;
  // Four bytes per pixel. The factors are widened before multiplying, so a large size does not
  // overflow int.
  out.rgba.assign(static_cast<size_t>(r.width) * static_cast<size_t>(r.height) * 4, 0);
  gl::BindFramebuffer(GL_READ_FRAMEBUFFER, r.FinishedFramebuffer());
  // Rows are packed without padding, as the flip below counts on exactly width * 4 bytes per row.
  gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl::ReadPixels(0, 0, r.width, r.height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  // GL's rows start at the bottom; images start at the top. Screenshots are opaque.
  size_t rowBytes = static_cast<size_t>(r.width) * 4;
  std::vector<uint8_t> row(rowBytes);
  // Swaps rows from the outside in. With a height of 5, rows 0 and 4 and rows 1 and 3 change
  // places, and the middle row stays.
  for (int y = 0; y < r.height / 2; ++y) {
    uint8_t* a = out.rgba.data() + static_cast<size_t>(y) * rowBytes;
    uint8_t* b = out.rgba.data() + static_cast<size_t>(r.height - 1 - y) * rowBytes;
    std::copy(a, a + rowBytes, row.data());
    std::copy(b, b + rowBytes, a);
    std::copy(row.begin(), row.end(), b);
  }
  // Alpha is the fourth byte of each pixel: 3, 7, 11 and so on.
  for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  return true;
}

bool Renderer::SaveScreenshot(const std::string& path) {
  ImageData image;
  // A failed read stops before SavePng, so nothing is written to the path.
  return ReadLastFrame(image) && ImageFile::SavePng(path, image);
}

}  // namespace lf
