/*
 * Expands the header's list twice, once to define the pointers as null and once to fill them in
 * Load.
 */
#include "engine/render/GlApi.h"

#include <SDL2/SDL.h>

namespace lf::gl {

#define LF_GL_DEFINE(type, name) type name = nullptr;
LF_GL_FUNCTIONS(LF_GL_DEFINE)
#undef LF_GL_DEFINE

bool Load(const char** missing) {
// The return leaves Load itself at the first missing name; pointers filled before it stay set.
#define LF_GL_LOAD(type, name)                                                   \
  name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));            \
  if (!name) {                                                                   \
    if (missing) *missing = "gl" #name;                                          \
    return false;                                                                \
  }
  LF_GL_FUNCTIONS(LF_GL_LOAD)
#undef LF_GL_LOAD
  return true;
}

}  // namespace lf::gl
