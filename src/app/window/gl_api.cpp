#include "app/window/gl_api.h"

namespace bistrova::gl {

bool LoadApi(Api& api, ProcAddress lookup, const char** missing) {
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

}  // namespace bistrova::gl
