#pragma once
// GlApi: the OpenGL entry points the renderer and the UI use, loaded from the current context
// through the loader the window passes in (SDL's). The list keeps to what OpenGL 3.3 core and
// OpenGL ES 3.0 both have, so the same code runs on desktops, on Mesa's software rasteriser
// and on phones.
//
// Before Load, and after a failed one or Unload, every entry point is null and Loaded() is
// false; after a successful Load all of them are set until Unload.
//
// The one place that picks the GL header: a WebGL 2 build takes <GLES3/gl3.h>.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>  // WebGL 2
#else
#include <GL/glcorearb.h>
#endif

namespace lf::gl {

#define LF_GL_FUNCTIONS(X)                                                \
  X(PFNGLGETSTRINGPROC, GetString)                                        \
  X(PFNGLGETINTEGERVPROC, GetIntegerv)                                    \
  X(PFNGLGETERRORPROC, GetError)                                          \
  X(PFNGLVIEWPORTPROC, Viewport)                                          \
  X(PFNGLCLEARCOLORPROC, ClearColor)                                      \
  X(PFNGLCLEARPROC, Clear)                                                \
  X(PFNGLENABLEPROC, Enable)                                              \
  X(PFNGLDISABLEPROC, Disable)                                            \
  X(PFNGLBLENDFUNCPROC, BlendFunc)                                        \
  X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                        \
  X(PFNGLDEPTHMASKPROC, DepthMask)                                        \
  X(PFNGLDEPTHFUNCPROC, DepthFunc)                                        \
  X(PFNGLCULLFACEPROC, CullFace)                                          \
  X(PFNGLFRONTFACEPROC, FrontFace)                                        \
  X(PFNGLCREATESHADERPROC, CreateShader)                                  \
  X(PFNGLSHADERSOURCEPROC, ShaderSource)                                  \
  X(PFNGLCOMPILESHADERPROC, CompileShader)                                \
  X(PFNGLGETSHADERIVPROC, GetShaderiv)                                    \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                          \
  X(PFNGLDELETESHADERPROC, DeleteShader)                                  \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                \
  X(PFNGLATTACHSHADERPROC, AttachShader)                                  \
  X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                      \
  X(PFNGLLINKPROGRAMPROC, LinkProgram)                                    \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                  \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                        \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                \
  X(PFNGLUSEPROGRAMPROC, UseProgram)                                      \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                      \
  X(PFNGLUNIFORM1IPROC, Uniform1i)                                        \
  X(PFNGLUNIFORM1FPROC, Uniform1f)                                        \
  X(PFNGLUNIFORM3FPROC, Uniform3f)                                        \
  X(PFNGLUNIFORM4FPROC, Uniform4f)                                        \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                          \
  X(PFNGLGENBUFFERSPROC, GenBuffers)                                      \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                \
  X(PFNGLBINDBUFFERPROC, BindBuffer)                                      \
  X(PFNGLBUFFERDATAPROC, BufferData)                                      \
  X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                                \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                            \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                      \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                            \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)            \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                    \
  X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)                    \
  X(PFNGLDRAWARRAYSPROC, DrawArrays)                                      \
  X(PFNGLDRAWARRAYSINSTANCEDPROC, DrawArraysInstanced)                    \
  X(PFNGLGENTEXTURESPROC, GenTextures)                                    \
  X(PFNGLDELETETEXTURESPROC, DeleteTextures)                              \
  X(PFNGLBINDTEXTUREPROC, BindTexture)                                    \
  X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                      \
  X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                                \
  X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                \
  X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)                              \
  X(PFNGLPIXELSTOREIPROC, PixelStorei)                                    \
  X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                            \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                      \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                            \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)            \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)              \
  X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                          \
  X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                    \
  X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                          \
  X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, RenderbufferStorageMultisample) \
  X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                            \
  X(PFNGLREADPIXELSPROC, ReadPixels)

#define LF_GL_DECLARE(type, name) extern type name;
LF_GL_FUNCTIONS(LF_GL_DECLARE)
#undef LF_GL_DECLARE

using ProcLoader = void* (*)(const char* name);

// Loads every entry point through `getProcAddress` from the context current on this thread.
// False, with the name of the first one missing in `missing`, when the driver lacks any of
// them; then none is kept.
bool Load(ProcLoader getProcAddress, const char** missing);
bool Loaded();
// Forgets every entry point (a test's fakes, say).
void Unload();

}  // namespace lf::gl
