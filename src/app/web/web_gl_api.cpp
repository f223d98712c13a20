// The renderer's GL entry points from the page's WebGL2 context.
#include <emscripten/html5_webgl.h>

#include "app/window/gl_api.h"

namespace bistrova::gl {

// Fills api one entry at a time. The macro body returns from this function itself, so loading
// stops at the first entry point without an address, leaving missing on its name and the later
// entries of api unset.
bool LoadApi(Api& api, const char** missing) {
#define BISTROVA_GL_LOAD(type, name)                                                \
  api.name = reinterpret_cast<type>(emscripten_webgl_get_proc_address("gl" #name)); \
  if (!api.name) {                                                                  \
    if (missing) *missing = "gl" #name;                                             \
    return false;                                                                   \
  }
  BISTROVA_GL_FUNCTIONS(BISTROVA_GL_LOAD)
#undef BISTROVA_GL_LOAD
  return true;
}

}  // namespace bistrova::gl
