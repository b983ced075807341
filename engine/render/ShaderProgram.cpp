/*
 * Turns a vertex and a fragment source into one linked GL program and sets its uniforms by name.
 * Build compiles each stage through Compile, links them, and keeps the program only when every
 * step succeeded. The Set overloads find their location through a cache that Destroy and Forget
 * empty together with the program. GL writes uniforms to the program in use, so Use comes before
 * Set.
 */
#include "engine/render/ShaderProgram.h"

#include <glm/gtc/type_ptr.hpp>

#include <string>

#include "engine/gl/GlApi.h"
#include "engine/log/Log.h"

namespace lf {

namespace {

// Returns 0 on failure, with the shader already deleted, so the caller cleans up only what it got.
GLuint Compile(const char* name, GLenum stage, bool gles, const char* source) {
  const char* header = gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
  // GLSL wants the version line ahead of all other code, so the header goes in as the first string
  // and the sources carry none.
  const char* parts[2] = {header, source};
  GLuint shader = gl::CreateShader(stage);
  gl::ShaderSource(shader, 2, parts, nullptr);
  gl::CompileShader(shader);
  GLint ok = GL_FALSE;
  gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    char log[2048] = {};
    gl::GetShaderInfoLog(shader, sizeof log, nullptr, log);
    Log::Error("ShaderProgram: shader failed: %s (%s): %s", name, stage == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
    gl::DeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() { Destroy(); }

bool ShaderProgram::Build(const char* name, bool gles, const char* vertexSource, const char* fragmentSource) {
  // Frees the program of an earlier Build; if this one fails, the object is left invalid instead
  // of keeping the old program.
  Destroy();
  // Both stages are compiled before either result is checked, so one run logs the errors of both.
  GLuint vs = Compile(name, GL_VERTEX_SHADER, gles, vertexSource);
  GLuint fs = Compile(name, GL_FRAGMENT_SHADER, gles, fragmentSource);
  if (!vs || !fs) {
    if (vs) gl::DeleteShader(vs);
    if (fs) gl::DeleteShader(fs);
    return false;
  }
  GLuint program = gl::CreateProgram();
  gl::AttachShader(program, vs);
  gl::AttachShader(program, fs);
  gl::LinkProgram(program);
  // An attached shader is only marked here; GL frees it when the program goes.
  gl::DeleteShader(vs);
  gl::DeleteShader(fs);
  GLint ok = GL_FALSE;
  gl::GetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    char log[2048] = {};
    gl::GetProgramInfoLog(program, sizeof log, nullptr, log);
    Log::Error("ShaderProgram: shader failed: %s (link): %s", name, log);
    gl::DeleteProgram(program);
    return false;
  }
  program_ = program;
  return true;
}

void ShaderProgram::Destroy() {
  if (program_) gl::DeleteProgram(program_);
  program_ = 0;
  locations_.clear();
}

void ShaderProgram::Forget() {
  program_ = 0;
  locations_.clear();
}

void ShaderProgram::Use() const { gl::UseProgram(program_); }

// A result of -1 is cached too, so a missing name is asked of the driver once.
int ShaderProgram::Location(const char* uniform) {
  auto it = locations_.find(uniform);
  if (it != locations_.end()) return it->second;
  int location = gl::GetUniformLocation(program_, uniform);
  locations_.emplace(uniform, location);
  return location;
}

void ShaderProgram::Set(const char* uniform, int value) { gl::Uniform1i(Location(uniform), value); }
void ShaderProgram::Set(const char* uniform, float value) { gl::Uniform1f(Location(uniform), value); }
void ShaderProgram::Set(const char* uniform, Vec3 v) { gl::Uniform3f(Location(uniform), v.x, v.y, v.z); }
void ShaderProgram::Set(const char* uniform, Vec4 v) { gl::Uniform4f(Location(uniform), v.x, v.y, v.z, v.w); }
void ShaderProgram::Set(const char* uniform, const Mat4& m) {
  // GL_FALSE means no transpose: glm stores matrices by column, as GL reads them.
  gl::UniformMatrix4fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace lf
