#include "app/window/window_app.h"

#include <SDL.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/audio/sdl_audio_device.h"
#include "app/window/frame_pacer.h"
#include "app/window/gl_window.h"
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
  // Ahead of the window and renderer, so SDL's video closes after they are gone.
  struct VideoGuard {
    bool on = false;
    ~VideoGuard() {
      if (on) window::QuitVideo();
    }
  } video_;
  std::unique_ptr<window::GlWindow> window_;
  std::unique_ptr<window::Renderer> renderer_;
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
  SDL_GetWindowSize(window_->window(), &ww, &wh);
  window_->DrawableSize(&drawW_, &drawH_);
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
      case SDL_WINDOWEVENT_RESIZED:
        UpdateSizes();
        break;
      case SDL_WINDOWEVENT_MINIMIZED:
        minimized_ = true;
        break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
        minimized_ = false;
        UpdateSizes();
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        focusLost_ = true;
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        focusLost_ = false;
        break;
      case SDL_WINDOWEVENT_CLOSE:
        closeRequested_ = true;
        break;
      default:
        break;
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
  const gl::Api& gl = window_->api();
  gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl.ReadPixels(0, 0, drawW_, drawH_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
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
  std::string reason;
  if (window::InitVideo(&reason) != window::VideoStatus::Ok) {
    // The caller tells the player; only a named display that failed needs explaining.
    if (!reason.empty()) Log::Warning("window: the display cannot be used: " + reason);
    return WindowResult::NoDisplay;
  }
  video_.on = true;
  std::string error;
  window_ = window::GlWindow::Open("Bistrova", options_.width, options_.height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI, &error);
  if (!window_) {
    Log::Error("window: " + error);
    return WindowResult::Error;
  }
  if (options_.icon && !window_->SetIcon(*options_.icon, &error)) Log::Warning("window: no icon: " + error);
  renderer_ = std::make_unique<window::Renderer>(window_->api(), window_->es());
  if (!renderer_->Init(&error)) {
    Log::Error("window: " + error);
    return WindowResult::Error;
  }
  SDL_GL_SetSwapInterval(0);  // frames are paced by the target frame rate, not the display
  Log::Info(std::string("window: ") + SDL_GetCurrentVideoDriver() + ", " +
            reinterpret_cast<const char*>(window_->api().GetString(GL_VERSION)) + ", " +
            reinterpret_cast<const char*>(window_->api().GetString(GL_RENDERER)));
  UpdateSizes();

  AudioModule* audio = engine_.GetModule<AudioModule>();
  if (audio)
    audio->SetBackend(OpenAudioOutput());
  else
    Log::Error("window: the engine has no audio module; the game is silent");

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
      SDL_GL_SwapWindow(window_->window());
    }
    if (last) break;
    if (!paused) std::this_thread::sleep_until(pacer_.NextFrame());
  }

  // The sound device belongs to SDL, which closes below: the engine plays on silently.
  if (audio) audio->SetBackend(std::make_unique<RecordingAudioBackend>());
  renderer_.reset();
  window_.reset();
  return screenshotOk ? WindowResult::Ok : WindowResult::Error;
}

}  // namespace

WindowResult RunWindow(Engine& engine, const WindowOptions& options, std::function<void(float dt)> step) {
  Window window(engine, options, std::move(step));
  return window.Run();
}

}  // namespace bistrova
