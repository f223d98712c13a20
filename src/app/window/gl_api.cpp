/*
 * Looks up the GL function pointers by name and uses them to describe interleaved vertices.
 */
#include "app/window/gl_api.h"

namespace bistrova::gl {

bool LoadApi(Api& api, ProcAddress lookup, const char** missing) {
// The name is a string literal, so *missing stays valid; pointers loaded before a failure stay
// set.
#define BISTROVA_GL_LOAD(type, name)                     \
  api.name = reinterpret_cast<type>(lookup("gl" #name)); \
  if (!api.name) {                                       \
    if (missing) *missing = "gl" #name;                  \
    return false;                                        \
  }
  BISTROVA_GL_FUNCTIONS(BISTROVA_GL_LOAD)
#undef BISTROVA_GL_LOAD
  return true;
}

void SetVertexLayout(const Api& api, std::initializer_list<VertexAttribute> attributes, GLsizei stride) {
  GLuint location = 0;
  for (const VertexAttribute& a : attributes) {
    api.EnableVertexAttribArray(location);
    // The offset travels as a pointer because GL reads it as bytes into the bound buffer.
    api.VertexAttribPointer(location++, a.size, a.type, a.normalized, stride, reinterpret_cast<const void*>(a.offset));
  }
}

}  // namespace bistrova::gl
