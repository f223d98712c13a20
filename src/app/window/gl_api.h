/*
 * Keeps the list of OpenGL functions in one macro and builds from it Api, a struct of function
 * pointers to call GL through. The pointers start out null, so LoadApi has to succeed, with the
 * context current, before anything is called through them; the lookup passed to it is the part
 * that differs between front ends. SetVertexLayout then works through a filled Api on whatever
 * vertex array and array buffer are bound, so both binds come before it.
 */
#pragma once
// The OpenGL entry points the renderer uses, fetched through SDL_GL_GetProcAddress so the
// same code runs on desktop GL 3.3 core and on GL ES 3.0 without a loader library.
#include <GL/glcorearb.h>

#include <cstddef>
#include <initializer_list>

namespace bistrova::gl {

// Each row pairs a pointer type from glcorearb.h with the function's name less its gl prefix. The
// list does nothing by itself: the user passes a macro as X, which is expanded once per row, so
// code generated from the list stays in step with it. A new function needs just a new row, but it
// should exist in both GL 3.3 core and GL ES 3.0, or one of them has nothing to load for it. Each
// row but the last ends in a backslash with nothing after it, and a line comment between rows
// would swallow the rows that follow.
#define BISTROVA_GL_FUNCTIONS(X)                                                       \
  X(PFNGLGETSTRINGPROC, GetString)                                                     \
  X(PFNGLGETERRORPROC, GetError)                                                       \
  X(PFNGLGETINTEGERVPROC, GetIntegerv)                                                 \
  X(PFNGLVIEWPORTPROC, Viewport)                                                       \
  X(PFNGLSCISSORPROC, Scissor)                                                         \
  X(PFNGLCLEARCOLORPROC, ClearColor)                                                   \
  X(PFNGLCLEARPROC, Clear)                                                             \
  X(PFNGLENABLEPROC, Enable)                                                           \
  X(PFNGLDISABLEPROC, Disable)                                                         \
  X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                                     \
  X(PFNGLDEPTHFUNCPROC, DepthFunc)                                                     \
  X(PFNGLDEPTHMASKPROC, DepthMask)                                                     \
  X(PFNGLCULLFACEPROC, CullFace)                                                       \
  X(PFNGLFRONTFACEPROC, FrontFace)                                                     \
  X(PFNGLPIXELSTOREIPROC, PixelStorei)                                                 \
  X(PFNGLREADPIXELSPROC, ReadPixels)                                                   \
  X(PFNGLGENTEXTURESPROC, GenTextures)                                                 \
  X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                           \
  X(PFNGLBINDTEXTUREPROC, BindTexture)                                                 \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                             \
  X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                                   \
  X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                                             \
  X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                             \
  X(PFNGLGENBUFFERSPROC, GenBuffers)                                                   \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                             \
  X(PFNGLBINDBUFFERPROC, BindBuffer)                                                   \
  X(PFNGLBUFFERDATAPROC, BufferData)                                                   \
  X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                                             \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                         \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                                   \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                         \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                         \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                                 \
  X(PFNGLDRAWELEMENTSPROC, DrawElements)                                               \
  X(PFNGLDRAWARRAYSPROC, DrawArrays)                                                   \
  X(PFNGLCREATESHADERPROC, CreateShader)                                               \
  X(PFNGLSHADERSOURCEPROC, ShaderSource)                                               \
  X(PFNGLCOMPILESHADERPROC, CompileShader)                                             \
  X(PFNGLGETSHADERIVPROC, GetShaderiv)                                                 \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                                       \
  X(PFNGLDELETESHADERPROC, DeleteShader)                                               \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                             \
  X(PFNGLATTACHSHADERPROC, AttachShader)                                               \
  X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                                   \
  X(PFNGLLINKPROGRAMPROC, LinkProgram)                                                 \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                               \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                                     \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                             \
  X(PFNGLUSEPROGRAMPROC, UseProgram)                                                   \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                                   \
  X(PFNGLUNIFORM1IPROC, Uniform1i)                                                     \
  X(PFNGLUNIFORM1FPROC, Uniform1f)                                                     \
  X(PFNGLUNIFORM3FPROC, Uniform3f)                                                     \
  X(PFNGLUNIFORM4FPROC, Uniform4f)                                                     \
  X(PFNGLUNIFORM4FVPROC, Uniform4fv)                                                   \
  X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv)                                       \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                                       \
  X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                                         \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                                   \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                         \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                               \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                           \
  X(PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC, GetFramebufferAttachmentParameteriv) \
  X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                                       \
  X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                                 \
  X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                                       \
  X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                                 \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)                         \
  X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                                         \
  X(PFNGLFINISHPROC, Finish)                                                           \
  X(PFNGLFLUSHPROC, Flush)

// Holds one pointer per row of the list, under the row's name, so a call reads api.Clear(mask)
// where plain GL has glClear(mask). It owns no GL object and does not know its context: the
// pointers are those the lookup gave for the context current at load time, and some platforms give
// different ones for another context, which then needs a load of its own.
struct Api {
// Turns the row X(PFNGLCLEARPROC, Clear) into the member PFNGLCLEARPROC Clear = nullptr; the null
// start lets a function that was not loaded be told from one that was. The macro is needed for
// this one expansion and is undefined after it, while the list itself stays defined for other
// uses.
#define BISTROVA_GL_MEMBER(type, name) type name = nullptr;
  // Takes no semicolon, as each expanded member brings its own; the rows have no separators
  // between them, so the macro passed in has to supply whatever ends an item.
  BISTROVA_GL_FUNCTIONS(BISTROVA_GL_MEMBER)
#undef BISTROVA_GL_MEMBER
};

// How a front end looks up an entry point of its current context (SDL, the browser's WebGL).
using ProcAddress = void* (*)(const char* name);

// Fills api from the current context; on failure names the first missing entry point.
bool LoadApi(Api& api, ProcAddress lookup, const char** missing);

// One attribute of an interleaved vertex; its location is its place in the list.
struct VertexAttribute {
  // Counts components, not bytes: a position of three floats has size 3, not 12. GL accepts 1 to 4
  // here.
  GLint size;
  // The type of one component as stored in the buffer, such as GL_FLOAT or GL_UNSIGNED_BYTE. The
  // list has VertexAttribPointer but not its integer variant, so the shader receives floats
  // whichever type is stored.
  GLenum type;
  // With GL_TRUE, integer components are scaled to the unit range: an unsigned byte of 255 arrives
  // as 1.0, where GL_FALSE would deliver 255.0. It makes no difference to GL_FLOAT.
  GLboolean normalized;
  // Bytes from the start of the vertex, as offsetof gives them. For a position and a normal of
  // three 4-byte floats each, the offsets are 0 and 12, the locations 0 and 1, and the stride 24.
  size_t offset;
};
// Enables attributes 0..n-1 of the vertex array bound now and points them into the array
// buffer bound now, stride bytes a vertex.
void SetVertexLayout(const Api& api, std::initializer_list<VertexAttribute> attributes, GLsizei stride);

}  // namespace bistrova::gl
