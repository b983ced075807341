#pragma once
// The vector and rotation types every layer uses: GLM, single precision.

#define GLM_FORCE_RADIANS
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace lf {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Identity rotation; glm's default constructor leaves a quaternion uninitialised in some modes.
inline constexpr Quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

}  // namespace lf
