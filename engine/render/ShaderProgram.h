#pragma once
// ShaderProgram: one linked GLSL program with its uniform locations looked up once. Sources
// are written once for GLSL 3.30 and GLSL ES 3.00; the version line comes from the context.
#include <string>
#include <unordered_map>

#include "engine/math/Types.h"

namespace lf {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // Compiles and links; on failure logs the driver's message under `name` and returns false.
  bool Build(const char* name, bool gles, const char* vertexSource, const char* fragmentSource);
  void Destroy();
  // Drops the program's name without GL calls, for when its context is already gone.
  void Forget();
  bool IsValid() const { return program_ != 0; }
  void Use() const;

  // Location of a uniform, -1 when the program has none of that name (setting it is a no-op).
  int Location(const char* uniform);
  void Set(const char* uniform, int value);
  void Set(const char* uniform, float value);
  void Set(const char* uniform, Vec3 value);
  void Set(const char* uniform, Vec4 value);
  void Set(const char* uniform, const Mat4& value);

 private:
  unsigned program_ = 0;
  std::unordered_map<std::string, int> locations_;
};

}  // namespace lf
