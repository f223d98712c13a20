#include "app/window/window_app.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/audio/sdl_audio_device.h"
#include "app/window/frame_pacer.h"
#include "app/window/gl_api.h"
#include "app/window/input_feed.h"
#include "app/window/renderer.h"
#include "app/window/screenshot.h"
#include "platform/application.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/ui/event_system.h"

namespace bistrova {
namespace {

bool EnvSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// SDL quietly falls back to its offscreen driver when there is no display; only a driver
// asked for by name may be one that shows nothing.
bool HasDisplay() {
  return EnvSet("SDL_VIDEODRIVER") || EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY");
}

bool HeadlessDriver(const char* name) {
  return name && (std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0);
}

struct Sdl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  ~Sdl() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
};

// A GL 3.3 core context, else GL ES 3.0; *es tells which.
bool CreateContext(Sdl& sdl, const WindowOptions& options, bool* es, std::string* error) {
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  struct Attempt {
    int profile, major, minor;
  };
  const Attempt attempts[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3}, {SDL_GL_CONTEXT_PROFILE_ES, 3, 0}};
  for (const Attempt& a : attempts) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // Window attributes are bound to the GL configuration, so each attempt gets its own.
    sdl.window = SDL_CreateWindow("Bistrova", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(1, options.width), std::max(1, options.height), flags);
    if (!sdl.window) {
      *error = std::string("cannot open the window: ") + SDL_GetError();
      continue;
    }
    sdl.context = SDL_GL_CreateContext(sdl.window);
    if (sdl.context) {
      *es = a.profile == SDL_GL_CONTEXT_PROFILE_ES;
      return true;
    }
    *error = std::string("no OpenGL 3.3 or ES 3.0 context: ") + SDL_GetError();
    SDL_DestroyWindow(sdl.window);
    sdl.window = nullptr;
  }
  return false;
}

class Window {
 public:
  Window(Engine& engine, const WindowOptions& options, std::function<void(float)> step)
      : engine_(engine), options_(options), step_(std::move(step)), pacer_(Application::targetFrameRate()) {}

  WindowResult Run();

 private:
  void UpdateSizes();
  void HandleEvent(const SDL_Event& e);
  bool Capture();

  Engine& engine_;
  const WindowOptions& options_;
  std::function<void(float)> step_;
  Sdl sdl_;
  std::unique_ptr<window::Renderer> renderer_;
  gl::Api gl_;
  window::InputFeed feed_;
  window::FramePacer pacer_;
  int drawW_ = 1, drawH_ = 1;
  bool closeRequested_ = false;
  bool minimized_ = false;
  bool focusLost_ = false;
  bool loggedNoInput_ = false;
};

void Window::UpdateSizes() {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(sdl_.window, &ww, &wh);
  SDL_GL_GetDrawableSize(sdl_.window, &drawW_, &drawH_);
  drawW_ = std::max(1, drawW_);
  drawH_ = std::max(1, drawH_);
  feed_.SetSizes(ww, wh, drawW_, drawH_);
  engine_.SetScreenSize(drawW_, drawH_);
  // Screen canvases follow the new size before the next frame is drawn.
  EventSystem::UpdateCanvases(engine_);
}

void Window::HandleEvent(const SDL_Event& e) {
  if (e.type == SDL_QUIT) {
    closeRequested_ = true;
    return;
  }
  if (e.type == SDL_WINDOWEVENT) {
    switch (e.window.event) {
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_RESIZED: UpdateSizes(); break;
      case SDL_WINDOWEVENT_MINIMIZED: minimized_ = true; break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
        minimized_ = false;
        UpdateSizes();
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST: focusLost_ = true; break;
      case SDL_WINDOWEVENT_FOCUS_GAINED: focusLost_ = false; break;
      case SDL_WINDOWEVENT_CLOSE: closeRequested_ = true; break;
      default: break;
    }
    return;
  }
  Input* input = engine_.GetModule<Input>();
  if (!input) {
    if (!loggedNoInput_ && e.type != SDL_MOUSEMOTION) {
      Log::Error("window: the engine has no input module; pointer and key events are dropped");
      loggedNoInput_ = true;
    }
    return;
  }
  feed_.Handle(e, *input);
}

bool Window::Capture() {
  std::vector<uint8_t> pixels(static_cast<size_t>(drawW_) * drawH_ * 4);
  gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl_.ReadPixels(0, 0, drawW_, drawH_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  std::string error;
  if (!window::WritePng(*options_.screenshot, drawW_, drawH_, pixels, &error)) {
    Log::Error("window: screenshot not written: " + error);
    return false;
  }
  Log::Info("window: screenshot " + options_.screenshot->string() + " (" + std::to_string(drawW_) + "x" +
            std::to_string(drawH_) + ")");
  return true;
}

WindowResult Window::Run() {
  if (!HasDisplay()) return WindowResult::NoDisplay;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Info(std::string("window: no video: ") + SDL_GetError());
    return WindowResult::NoDisplay;
  }
  if (!EnvSet("SDL_VIDEODRIVER") && HeadlessDriver(SDL_GetCurrentVideoDriver())) {
    Log::Info("window: no reachable display (SDL chose its offscreen driver)");
    return WindowResult::NoDisplay;
  }
  bool es = false;
  std::string error;
  if (!CreateContext(sdl_, options_, &es, &error)) {
    Log::Error("window: " + error);
    return WindowResult::Error;
  }
  const char* missing = nullptr;
  if (!gl::LoadApi(gl_, &missing)) {
    Log::Error(std::string("window: OpenGL entry point missing: ") + (missing ? missing : "?"));
    return WindowResult::Error;
  }
  renderer_ = std::make_unique<window::Renderer>(gl_, es);
  if (!renderer_->Init(&error)) {
    Log::Error("window: " + error);
    renderer_.reset();
    return WindowResult::Error;
  }
  SDL_GL_SetSwapInterval(0);  // frames are paced by the target frame rate, not the display
  Log::Info(std::string("window: ") + SDL_GetCurrentVideoDriver() + ", " +
            reinterpret_cast<const char*>(gl_.GetString(GL_VERSION)) + ", " +
            reinterpret_cast<const char*>(gl_.GetString(GL_RENDERER)));
  UpdateSizes();

  AudioModule* audio = engine_.GetModule<AudioModule>();
  if (audio) audio->SetBackend(OpenAudioOutput());
  else Log::Error("window: the engine has no audio module; the game is silent");

  bool paused = false;
  double gameTime = 0;
  bool screenshotOk = true;
  while (true) {
    SDL_Event e;
    // A paused game only waits for the window to come back.
    if (paused && !closeRequested_ && SDL_WaitEventTimeout(&e, 100)) HandleEvent(e);
    while (SDL_PollEvent(&e)) HandleEvent(e);

    const bool wantPause = minimized_ || focusLost_;
    if (wantPause != paused) {
      paused = wantPause;
      if (paused) {
        if (Input* input = engine_.GetModule<Input>()) feed_.CancelTouches(*input);
      } else {
        pacer_.Reset(window::FramePacer::Clock::now());
      }
      engine_.SetPaused(paused);
    }
    if (closeRequested_ && !engine_.quitRequested()) engine_.Quit();

    if (!engine_.quitRequested() && !paused) {
      pacer_.SetTarget(Application::targetFrameRate());
      const float dt = pacer_.Tick(window::FramePacer::Clock::now());
      step_(dt);
      gameTime += dt;
      if (options_.seconds && gameTime >= *options_.seconds - 1e-6) engine_.Quit();
    }
    const bool last = engine_.quitRequested();
    if (!minimized_ || last) {
      renderer_->Render(engine_, drawW_, drawH_);
      if (last && options_.screenshot) screenshotOk = Capture();
      SDL_GL_SwapWindow(sdl_.window);
    }
    if (last) break;
    if (!paused) std::this_thread::sleep_until(pacer_.NextFrame());
  }

  // The sound device belongs to SDL, which closes below: the engine plays on silently.
  if (audio) audio->SetBackend(std::make_unique<RecordingAudioBackend>());
  renderer_.reset();
  return screenshotOk ? WindowResult::Ok : WindowResult::Error;
}

}  // namespace

WindowResult RunWindow(Engine& engine, const WindowOptions& options, std::function<void(float dt)> step) {
  Window window(engine, options, std::move(step));
  return window.Run();
}

}  // namespace bistrova
