#pragma once
// An SDL window with an OpenGL context: GL 3.3 core where the driver has it, else GL ES 3.0.
#include <SDL.h>

#include <memory>
#include <string>

#include "app/window/gl_api.h"
#include "platform/sprite.h"

namespace bistrova::window {

enum class VideoStatus { Ok, NoDisplay };

// Starts SDL's video. NoDisplay when there is no X11 or Wayland display to show a window on
// (SDL would quietly fall back to its offscreen driver); a driver named in SDL_VIDEODRIVER
// is taken as asked. When a display was named but could not be used, *reason says why
// (empty when no display was named at all).
VideoStatus InitVideo(std::string* reason);
void QuitVideo();

class GlWindow {
 public:
  // flags are added to SDL_WINDOW_OPENGL (e.g. resizable, high-DPI, hidden).
  static std::unique_ptr<GlWindow> Open(const char* title, int width, int height, Uint32 flags, std::string* error);
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  SDL_Window* window() const { return window_; }
  bool es() const { return es_; }
  const gl::Api& api() const { return api_; }
  void DrawableSize(int* width, int* height) const;
  // False (with SDL's reason in *error) when the picture cannot be set.
  bool SetIcon(const Sprite& picture, std::string* error);

 private:
  GlWindow() = default;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool es_ = false;
  gl::Api api_;
};

}  // namespace bistrova::window
