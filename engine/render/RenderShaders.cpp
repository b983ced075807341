/*
 * Holds the shader text for instanced meshes, the sky and particle quads. Attribute locations and
 * uniform names are a contract with the code that fills them. Meshes and particles use the same
 * fog formula, so a change to it belongs in both.
 */
#include "engine/render/RenderShaders.h"

namespace lf::shaders {

// Locations 0 to 2 are per vertex, 3 to 8 per instance. The normal leaves here with any length;
// the fragment shader normalises it.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aEmissionUnlit;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vEmissionUnlit;
void main() {
  vColor = aColor;
  vEmissionUnlit = aEmissionUnlit;
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  // Inverse transpose keeps normals right under non-uniform scale.
  vNormal = transpose(inverse(mat3(model))) * aNormal;
  vUv = aUv;
  gl_Position = uViewProj * world;
}
)";

// A face side-on to the light still gets 0.3 / 1.3, about 0.23, and light reaches 0 at a dot of
// -0.3. Unlit surfaces skip the lighting but keep emission and fog. With fog from 40 to 140, a
// distance of 90 gives f = 0.5; the 0.001 floor covers equal start and end.
const char* const kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;          // the instance's material: colour,
in vec4 vEmissionUnlit;  // emission and (a > 0.5) unlit
uniform int uUseTexture;
uniform sampler2D uTexture;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec3 uFog;  // start, end, on
out vec4 fragColor;
void main() {
  vec4 base = vColor;
  if (uUseTexture != 0) base *= texture(uTexture, vUv);
  vec3 color = base.rgb;
  if (vEmissionUnlit.a < 0.5) {
    vec3 n = normalize(vNormal);
    // Wrapped diffuse: a soft terminator, and faces turned away keep some shape.
    float diffuse = clamp((dot(n, uToLight) + 0.3) / 1.3, 0.0, 1.0);
    // Faces that look up see more of the sky.
    float skyView = 0.75 + 0.25 * n.y;
    color = base.rgb * (uAmbient * skyView + uLightColor * diffuse);
  }
  color += vEmissionUnlit.rgb;
  if (uFog.z > 0.5) {
    float f = clamp((distance(vWorld, uCameraPos) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    color = mix(color, uFogColor, f);
  }
  fragColor = vec4(color, base.a);
}
)";

// Needs no vertex buffer: ids 0, 1 and 2 become (-1, -1), (3, -1) and (-1, 3), which covers the
// screen. With z equal to w the depth is 1.0, so the depth test must accept equal values.
const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The view ray runs from the unprojected near point to the far one. A higher sharpness reaches the
// top colour sooner: y = 0.25 with sharpness 2 gives 0.5. Below the horizon the ground colour is
// full from y = -0.125 down.
const char* const kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform float uSharpness;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform float uSunCos;
uniform vec3 uFogColor;
uniform float uFogOn;
out vec4 fragColor;
void main() {
  vec4 nearPoint = uInvViewProj * vec4(vNdc, -1.0, 1.0);
  vec4 farPoint = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
  float y = dir.y;
  vec3 color;
  if (y >= 0.0)
    color = mix(uHorizon, uTop, pow(y, 1.0 / max(uSharpness, 0.05)));
  else
    color = mix(uHorizon, uGround, clamp(-y * 8.0, 0.0, 1.0));
  float s = dot(dir, uToSun);
  float disc = smoothstep(uSunCos - 0.0008, uSunCos + 0.0008, s);
  float glow = pow(max(s, 0.0), 64.0) * 0.4 + pow(max(s, 0.0), 8.0) * 0.12;
  color = mix(color, uSunColor, disc) + uSunColor * glow * (1.0 - disc);
  // Distant fogged ground meets the sky at the horizon without a seam.
  color = mix(color, uFogColor, uFogOn * 0.85 * exp(-abs(y) * 14.0));
  fragColor = vec4(color, 1.0);
}
)";

// A size of 0.3 puts the corners 0.15 from the centre along each camera axis.
const char* const kParticleVertex = R"(
layout(location = 1) in vec4 aCenterSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
out vec2 vCorner;
out vec4 vColor;
out vec3 vWorld;
const vec2 kCorners[6] = vec2[6](vec2(-1.0, -1.0), vec2(1.0, -1.0), vec2(1.0, 1.0),
                                 vec2(-1.0, -1.0), vec2(1.0, 1.0), vec2(-1.0, 1.0));
void main() {
  vec2 c = kCorners[gl_VertexID];
  vec3 world = aCenterSize.xyz + (uCamRight * c.x + uCamUp * c.y) * (aCenterSize.w * 0.5);
  vCorner = c;
  vColor = aColor;
  vWorld = world;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Round quads are solid out to half the radius and fade to nothing at the edge. Mixing fog colour
// into additive particles would add light, so their alpha fades instead.
const char* const kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
in vec3 vWorld;
uniform int uRound;
uniform int uAdditive;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec3 uFog;
out vec4 fragColor;
void main() {
  float alpha = vColor.a;
  if (uRound != 0) {
    alpha *= 1.0 - smoothstep(0.5, 1.0, length(vCorner));
    if (alpha <= 0.003) discard;
  }
  vec3 color = vColor.rgb;
  if (uFog.z > 0.5) {
    float f = clamp((distance(vWorld, uCameraPos) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    // Glowing particles fade out in fog; covering ones take its colour.
    if (uAdditive != 0) alpha *= 1.0 - f; else color = mix(color, uFogColor, f);
  }
  fragColor = vec4(color, alpha);
}
)";

}  // namespace lf::shaders
