#pragma once
// The renderer's GLSL sources (bodies without the version line; see ShaderProgram).
namespace lf::shaders {

// Lit and unlit meshes, one instance matrix per object.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// The sky: one triangle over the whole screen at the far plane.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Camera-facing particle quads, one instance per particle.
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;

}  // namespace lf::shaders
