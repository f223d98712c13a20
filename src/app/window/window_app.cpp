#include "app/window/window_app.h"

#include <SDL.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/audio/sdl_audio_device.h"
#include "app/window/frame_pacer.h"
#include "app/window/gl_window.h"
#include "app/window/input_feed.h"
#include "app/window/preparer.h"
#include "app/window/renderer.h"
#include "app/window/screenshot.h"
#include "app/window/window_placement.h"
#include "platform/application.h"
#include "platform/camera.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/log.h"
#include "platform/quit_signal.h"
#include "platform/prefs.h"
#include "platform/ui/event_system.h"

namespace bistrova {
namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
constexpr int kMaxHeldFrames = 12;
// Spent on the driver's warm-up draws in a frame (at least one goes out).
constexpr double kWarmUpBudgetMs = 3.0;
// Set while the program loads, before main(): the first frame's time counts from here.
const Clock::time_point kProgramStart = Clock::now();

class Window {
 public:
  Window(Engine& engine, const WindowOptions& options, std::function<void(float)> step)
      : engine_(engine), options_(options), step_(std::move(step)), pacer_(Application::targetFrameRate()) {}

  WindowResult Run();

 private:
  void UpdateSizes();
  void HandleEvent(const SDL_Event& e);
  window::Placement Place();
  void ToggleFullScreen();
  // The windowed size and place, while not full screen.
  void NoteWindowed();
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
  std::unique_ptr<window::Preparer> preparer_;  // after the renderer's end: it may still hand it pictures
  std::unique_ptr<window::Renderer> renderer_;
  window::InputFeed feed_;
  window::FramePacer pacer_;
  int drawW_ = 1, drawH_ = 1;
  bool closeRequested_ = false;
  bool minimized_ = false;
  bool focusLost_ = false;
  bool loggedNoInput_ = false;
  bool fullScreen_ = false;
  bool warmedUp_ = false;
  window::Placement windowed_;
};

window::Placement Window::Place() {
  std::optional<window::Placement> requested;
  if (options_.size) requested = window::Placement{options_.size->first, options_.size->second, {}, {}};
  std::optional<window::Area> usable;
  SDL_Rect r;
  if (SDL_GetDisplayUsableBounds(0, &r) == 0 && r.w > 0 && r.h > 0) usable = window::Area{r.x, r.y, r.w, r.h};
  const window::Placement p = window::ChoosePlacement(requested, window::RememberedPlacement(engine_.prefs()), usable);
  Log::Info("window: " + std::to_string(p.width) + "x" + std::to_string(p.height) +
            (usable ? " on a usable " + std::to_string(usable->width) + "x" + std::to_string(usable->height) : ""));
  return p;
}

void Window::NoteWindowed() {
  if (fullScreen_ || !window_) return;
  if (SDL_GetWindowFlags(window_->window()) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) return;
  int x = 0, y = 0;
  SDL_GetWindowSize(window_->window(), &windowed_.width, &windowed_.height);
  SDL_GetWindowPosition(window_->window(), &x, &y);
  windowed_.x = x;
  windowed_.y = y;
}

void Window::ToggleFullScreen() {
  NoteWindowed();
  fullScreen_ = !fullScreen_;
  if (SDL_SetWindowFullscreen(window_->window(), fullScreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Error(std::string("window: full screen could not be switched: ") + SDL_GetError());
    fullScreen_ = !fullScreen_;
  } else if (!fullScreen_) {
    // Without a window manager nothing gives the window its old size and place back.
    SDL_SetWindowSize(window_->window(), windowed_.width, windowed_.height);
    if (windowed_.x && windowed_.y) SDL_SetWindowPosition(window_->window(), *windowed_.x, *windowed_.y);
  }
  UpdateSizes();
}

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
        NoteWindowed();
        break;
      case SDL_WINDOWEVENT_MOVED:
        NoteWindowed();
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
  if (e.type == SDL_KEYDOWN && !e.key.repeat &&
      (e.key.keysym.sym == SDLK_F11 || (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
    ToggleFullScreen();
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
  const Clock::time_point start = Clock::now();
  std::string reason;
  if (window::InitVideo(&reason) != window::VideoStatus::Ok) {
    // The caller tells the player; only a named display that failed needs explaining.
    if (!reason.empty()) Log::Warning("window: the display cannot be used: " + reason);
    return WindowResult::NoDisplay;
  }
  video_.on = true;
  std::string error;
  const window::Placement place = Place();
  window_ = window::GlWindow::Open("Bistrova", place.width, place.height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI, &error);
  if (!window_) {
    Log::Error("window: " + error);
    return WindowResult::Error;
  }
  if (place.x && place.y) SDL_SetWindowPosition(window_->window(), *place.x, *place.y);
  windowed_ = place;
  NoteWindowed();
  SDL_GL_SetSwapInterval(0);  // frames are paced by the target frame rate, not the display
  // The first picture at once, in the scene's own colour, before fonts and shaders load.
  {
    const gl::Api& gl = window_->api();
    const Camera* camera = Camera::main();
    const Color bg = camera ? camera->backgroundColor : Color::Black();
    gl.ClearColor(bg.r, bg.g, bg.b, 1);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window_->window());
    const Clock::time_point now = Clock::now();
    Log::Info("window: first frame " + std::to_string(Ms(now - kProgramStart)) + " ms after the start (" +
              std::to_string(Ms(now - start)) + " ms after the window was asked for)");
    if (options_.firstFrame) options_.firstFrame();
  }
  if (!options_.prepare.empty()) preparer_ = std::make_unique<window::Preparer>(options_.prepare, options_.prepared);
  if (options_.icon && !window_->SetIcon(*options_.icon, &error)) Log::Warning("window: no icon: " + error);
  renderer_ = std::make_unique<window::Renderer>(window_->api(), window_->es());
  if (!renderer_->Init(&error)) {
    Log::Error("window: " + error);
    return WindowResult::Error;
  }
  // Every shader is linked: the driver may let go of its compiler (Mesa keeps ~6 MB of
  // built-in functions for it otherwise). Optional: not every context has the entry point.
  if (auto release = reinterpret_cast<PFNGLRELEASESHADERCOMPILERPROC>(SDL_GL_GetProcAddress("glReleaseShaderCompiler")))
    release();
  if (preparer_) renderer_->SetWorker([this](std::function<void()> job) { preparer_->Run(std::move(job)); });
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
  // The longest frame from the start until the second scene has run a second: the loading
  // path, where a stall is what a player notices first.
  const int firstLoads = engine_.scenes().loadsCompleted();
  double longestMs = 0;
  int held = 0;  // frames in a row not presented
  long longestFrame = 0, frame = 0, framesInNextScene = -1;
  long shown = 0;  // frames presented
  while (true) {
    const Clock::time_point frameStart = Clock::now();
    SDL_Event e;
    // A paused game only waits for the window to come back.
    if (paused && !closeRequested_ && SDL_WaitEventTimeout(&e, 100)) HandleEvent(e);
    while (SDL_PollEvent(&e)) HandleEvent(e);
    // SIGINT or SIGTERM: closed like the window, so the quit step saves.
    if (quit_signal::Received()) closeRequested_ = true;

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
      // Once the loading screen has been drawn (its own first frame has uploads and driver
      // code of its own), while it asks little of a frame.
      if (!warmedUp_ && shown > 0) warmedUp_ = renderer_->WarmUp(kWarmUpBudgetMs, drawW_, drawH_);
      // While the worker still makes some of it, the screen keeps the last whole picture a
      // few frames rather than show one with holes; such a frame is not drawn at all.
      const bool drawn = renderer_->Render(engine_, drawW_, drawH_, !last && held < kMaxHeldFrames);
      if (last && options_.screenshot) screenshotOk = Capture();
      held = drawn ? 0 : held + 1;
      if (drawn) {
        SDL_GL_SwapWindow(window_->window());
        ++shown;
        renderer_->DrawAhead();
        if (options_.presented) options_.presented(Ms(Clock::now() - frameStart));
      }
    }
    ++frame;
    if (framesInNextScene < 60) {
      const double ms = Ms(Clock::now() - frameStart);
      if (ms > longestMs) longestMs = ms, longestFrame = frame;
      if (framesInNextScene >= 0 || engine_.scenes().loadsCompleted() > firstLoads) ++framesInNextScene;
      if (framesInNextScene == 60 || last) {
        Log::Info("window: longest frame from the start to the next scene: " + std::to_string(longestMs) +
                  " ms (frame " + std::to_string(longestFrame) + ")");
        framesInNextScene = 60;
      }
    }
    if (last) break;
    if (!paused) std::this_thread::sleep_until(pacer_.NextFrame());
  }

  // A size asked for on the command line is for this run only.
  if (!options_.size) window::RememberPlacement(engine_.prefs(), windowed_);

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
