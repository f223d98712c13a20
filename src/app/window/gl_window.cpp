/*
 * Starts SDL's video, opens a window whose GL context and entry points are ready, and tears both
 * down again. InitVideo comes before Open, and QuitVideo after the window is gone. Open walks a
 * short list of context versions and hands a window back only once its context exists and its
 * functions are loaded, so a caller never holds a half-made one. Success is told by the pointer:
 * *error may still hold the text of an earlier attempt that failed.
 */
#include "app/window/gl_window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/log.h"

namespace bistrova::window {
namespace {

// A variable set to an empty string counts as not set.
bool EnvSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

bool HeadlessDriver(const char* name) {
  return name && (std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0);
}

}  // namespace

VideoStatus InitVideo(std::string* reason) {
  const bool asked = EnvSet("SDL_VIDEODRIVER");
  reason->clear();
  if (!asked && !EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY")) return VideoStatus::NoDisplay;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    *reason = SDL_GetError();
    return VideoStatus::NoDisplay;
  }
  // SDL can start well and still have picked a driver that shows nothing. Unless a driver was
  // asked for, that start is undone and reported as NoDisplay.
  if (!asked && HeadlessDriver(SDL_GetCurrentVideoDriver())) {
    *reason = "the display cannot be reached";
    QuitVideo();
    return VideoStatus::NoDisplay;
  }
  // Gamepads are a help, not a need: the game plays on without them.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) Log::Info(std::string("no game controllers: ") + SDL_GetError());
  return VideoStatus::Ok;
}

void QuitVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER); }

std::unique_ptr<GlWindow> GlWindow::Open(const char* title, int width, int height, Uint32 flags, std::string* error) {
  std::unique_ptr<GlWindow> w(new GlWindow());
  struct Attempt {
    int profile, major, minor;
  };
  const Attempt attempts[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3}, {SDL_GL_CONTEXT_PROFILE_ES, 3, 0}};
  for (const Attempt& a : attempts) {
    // Clears what the previous attempt set. The attributes must be in place before the window is
    // created, since SDL chooses its pixel format from them.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // A window is bound to its GL configuration, so each attempt gets its own.
    w->window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, width),
                                  std::max(1, height), SDL_WINDOW_OPENGL | flags);
    if (!w->window_) {
      *error = std::string("cannot open the window: ") + SDL_GetError();
      continue;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (w->context_) {
      w->es_ = a.profile == SDL_GL_CONTEXT_PROFILE_ES;
      const char* missing = nullptr;
      // A context that lacks a function ends the search without trying the next version; returning
      // lets the destructor free both context and window.
      if (!gl::LoadApi(w->api_, SDL_GL_GetProcAddress, &missing)) {
        *error = std::string("OpenGL entry point missing: ") + (missing ? missing : "?");
        return nullptr;
      }
      return w;
    }
    *error = std::string("no OpenGL 3.3 or ES 3.0 context: ") + SDL_GetError();
    SDL_DestroyWindow(w->window_);
    // Cleared so the destructor does not destroy it a second time when no later attempt succeeds.
    w->window_ = nullptr;
  }
  return nullptr;
}

GlWindow::~GlWindow() {
  // The context goes before the window it was made for.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
}

bool GlWindow::SetIcon(const Sprite& picture, std::string* error) {
  // Negative sizes become 0 before the unsigned arithmetic. A 16x16 picture needs 16 * 16 * 4 =
  // 1024 bytes; with fewer, SDL would read past the buffer.
  const size_t bytes = static_cast<size_t>(std::max(0, picture.width)) * std::max(0, picture.height) * 4;
  const std::vector<uint8_t>& pixels = picture.Pixels();
  if (bytes == 0 || pixels.size() < bytes) {
    *error = "the icon has no pixels";
    return false;
  }
  // SDL copies the pixels; the surface only borrows them for the call.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels.data()), picture.width, picture.height, 32,
                                         picture.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    *error = SDL_GetError();
    return false;
  }
  SDL_SetWindowIcon(window_, surface);
  SDL_FreeSurface(surface);
  return true;
}

void GlWindow::DrawableSize(int* width, int* height) const {
  SDL_GL_GetDrawableSize(window_, width, height);
  *width = std::max(1, *width);
  *height = std::max(1, *height);
}

}  // namespace bistrova::window
