#pragma once
// A GL buffer refilled every frame: its storage grows (doubling) and is then kept, so a frame
// writes into it instead of the driver allocating, faulting in and freeing fresh storage.
#include <algorithm>
#include <cstddef>

#include "app/window/gl_api.h"

namespace bistrova::window {

struct StreamBuffer {
  GLuint id = 0;
  size_t capacity = 0;

  // The buffer must be bound to target (for an index buffer: through its vertex array).
  void Fill(const gl::Api& gl, GLenum target, const void* data, size_t bytes) {
    if (bytes > capacity) {
      capacity = std::max(bytes, capacity * 2);
      gl.BufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes > 0) gl.BufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
  }
};

}  // namespace bistrova::window
