/*
 * Defines one null function pointer for each entry of LF_GL_FUNCTIONS and sets or clears them as a
 * group, so a caller finds the whole set after a load or none of it.
 */
#include "engine/gl/GlApi.h"

namespace lf::gl {

#define LF_GL_DEFINE(type, name) type name = nullptr;
LF_GL_FUNCTIONS(LF_GL_DEFINE)
#undef LF_GL_DEFINE

namespace {
bool loaded = false;
}  // namespace

bool Load(ProcLoader getProcAddress, const char** missing) {
  Unload();
// The stringised name is joined to the prefix, so GetString is looked up as "glGetString". The
// first null result returns from Load itself.
#define LF_GL_LOAD(type, name)                                                   \
  name = reinterpret_cast<type>(getProcAddress("gl" #name));                    \
  if (!name) {                                                                   \
    if (missing) *missing = "gl" #name;                                          \
    Unload();                                                                    \
    return false;                                                                \
  }
  LF_GL_FUNCTIONS(LF_GL_LOAD)
#undef LF_GL_LOAD
  loaded = true;
  return true;
}

bool Loaded() { return loaded; }

void Unload() {
#define LF_GL_FORGET(type, name) name = nullptr;
  LF_GL_FUNCTIONS(LF_GL_FORGET)
#undef LF_GL_FORGET
  loaded = false;
}

}  // namespace lf::gl
