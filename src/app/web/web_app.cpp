#include "app/web/web_app.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <emscripten/html5_webgl.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/runner/autoplay.h"
#include "app/runner/game_session.h"
#include "app/runner/headless.h"
#include "app/web/web_audio.h"
#include "app/web/web_input.h"
#include "app/web/web_storage.h"
#include "app/window/frame_pacer.h"
#include "app/window/gl_api.h"
#include "app/window/renderer.h"
#include "core/loading.h"
#include "platform/application.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/ui/event_system.h"
#include "platform/ui/widgets.h"

namespace bistrova::web {
namespace {

constexpr const char* kCanvas = "#canvas";

std::string Ms(double ms) { return std::to_string(static_cast<long>(std::lround(ms))) + " ms"; }

class WebGame {
 public:
  explicit WebGame(const Options& options)
      : options_(options),
        session_(SessionOptionsFrom(options)),
        bot_(MakeAutoplay(options, session_.options().seed)),
        pacer_(Application::targetFrameRate()) {}

  bool Open();
  void Frame();
  void PageHidden(bool hidden);
  void PageGone();

 private:
  Engine& engine() { return session_.engine(); }
  void UpdateSizes();
  void Finish();
  void Report(double frameMs);

  Options options_;
  GameSession session_;
  std::unique_ptr<Autoplay> bot_;
  window::FramePacer pacer_;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
  gl::Api api_;
  std::unique_ptr<window::Renderer> renderer_;
  WebInput input_;
  WebAudioOutput* audio_ = nullptr;
  int drawW_ = 0, drawH_ = 0;
  double cssW_ = 0, cssH_ = 0;
  bool paused_ = false;
  bool finished_ = false;
  bool firstFrame_ = true;
  bool barFull_ = false;
  std::string sceneName_;
  double gameTime_ = 0;
  // Frame cost (step and draw), reported every few seconds.
  double frameMsSum_ = 0;
  int framesCounted_ = 0;
};

std::unique_ptr<WebGame> g_game;

bool WebGame::Open() {
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  attrs.alpha = EM_FALSE;
  attrs.depth = EM_TRUE;
  attrs.stencil = EM_FALSE;
  attrs.antialias = EM_TRUE;
  attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
  context_ = emscripten_webgl_create_context(kCanvas, &attrs);
  if (context_ <= 0) {
    Log::Error("web: this browser gives no WebGL2 context; the game cannot be shown");
    return false;
  }
  emscripten_webgl_make_context_current(context_);
  const char* missing = nullptr;
  if (!gl::LoadApi(api_, &missing)) {
    Log::Error(std::string("web: WebGL2 lacks ") + missing);
    return false;
  }
  renderer_ = std::make_unique<window::Renderer>(api_, true);
  std::string error;
  if (!renderer_->Init(&error)) {
    Log::Error("web: " + error);
    return false;
  }
  Log::Info(std::string("web: ") + reinterpret_cast<const char*>(api_.GetString(GL_VERSION)) + ", " +
            reinterpret_cast<const char*>(api_.GetString(GL_RENDERER)));
  input_.Listen(engine().GetModule<Input>());
  UpdateSizes();
  if (AudioModule* audio = engine().GetModule<AudioModule>()) {
    auto output = WebAudioOutput::Open();
    audio_ = output.get();
    audio->SetBackend(std::move(output));
  }
  return true;
}

void WebGame::UpdateSizes() {
  double w = 0, h = 0;
  emscripten_get_element_css_size(kCanvas, &w, &h);
  const double dpr = emscripten_get_device_pixel_ratio();
  const int dw = std::max(1, static_cast<int>(std::lround(w * dpr)));
  const int dh = std::max(1, static_cast<int>(std::lround(h * dpr)));
  if (dw == drawW_ && dh == drawH_ && w == cssW_ && h == cssH_) return;
  cssW_ = w;
  cssH_ = h;
  drawW_ = dw;
  drawH_ = dh;
  emscripten_set_canvas_element_size(kCanvas, dw, dh);
  input_.SetSizes(w, h, dw, dh);
  // The same path as a resized desktop window: the layout follows the real viewport.
  engine().SetScreenSize(dw, dh);
  EventSystem::UpdateCanvases(engine());
}

void WebGame::Frame() {
  if (finished_) return;
  const double start = emscripten_get_now();
  UpdateSizes();
  if (!paused_ && !engine().quitRequested()) {
    if (bot_ && (bot_->done() || bot_->stuck())) {
      session_.Quit();
    } else {
      pacer_.SetTarget(Application::targetFrameRate());
      const float dt = pacer_.Tick(window::FramePacer::Clock::now());
      if (bot_) bot_->Tick(engine());
      session_.Step(dt);
      if (audio_) audio_->Idle(dt);
      gameTime_ += dt;
      if (options_.seconds && gameTime_ >= *options_.seconds - 1e-6) session_.Quit();
    }
  }
  renderer_->Render(engine(), drawW_, drawH_);
  const double end = emscripten_get_now();
  if (firstFrame_) {
    firstFrame_ = false;
    Log::Info("web: first frame at " + Ms(end));
  }
  if (Scene* scene = engine().scenes().activeScene(); scene && scene->name() != sceneName_) {
    sceneName_ = scene->name();
    Log::Info("web: scene " + sceneName_ + " drawn at " + Ms(end));
  }
  if (!barFull_) {
    // The start-up figure that matters to a player: how soon after a full bar the shop shows.
    GameObject* holder = GameObject::FindByName("Loading");
    Loading* loading = holder ? holder->GetComponent<Loading>() : nullptr;
    if (loading && loading->loadingSlider && loading->loadingSlider->value() >= 1.0f) {
      barFull_ = true;
      Log::Info("web: loading bar full at " + Ms(end));
    }
  }
  Report(end - start);
  if (engine().quitRequested()) Finish();
}

void WebGame::Report(double frameMs) {
  frameMsSum_ += frameMs;
  if (++framesCounted_ < 300) return;
  char line[96];
  std::snprintf(line, sizeof line, "web: frame %.2f ms on average (step and draw, %d frames)",
                frameMsSum_ / framesCounted_, framesCounted_);
  Log::Info(line);
  frameMsSum_ = 0;
  framesCounted_ = 0;
}

void WebGame::Finish() {
  finished_ = true;
  emscripten_cancel_main_loop();
  if (bot_ && !bot_->done() && !bot_->stuck() && options_.autoplay)
    Log::Info("autoplay: stopped after " + std::to_string(bot_->orders().size()) + " of " +
              std::to_string(*options_.autoplay) + " orders");
  FlushPersistent();
  Log::Info("web: the game has quit");
}

void WebGame::PageHidden(bool hidden) {
  if (finished_ || hidden == paused_) return;
  paused_ = hidden;
  if (hidden)
    input_.CancelTouches();
  else
    pacer_.Reset(window::FramePacer::Clock::now());
  // The pause step saves; the flush after the write keeps it if the tab is never shown again.
  engine().SetPaused(hidden);
  FlushPersistent();
}

void WebGame::PageGone() {
  if (finished_) return;
  if (!engine().quitRequested()) session_.Quit();
  Finish();
}

void Frame(void*) {
  if (g_game) g_game->Frame();
}

EM_JS(void, bistrova_page_events, (), {
  document.addEventListener(
      'visibilitychange',
      function() { Module['_bistrova_page_hidden'](document.visibilityState == = 'hidden' ? 1 : 0); });
  window.addEventListener(
      'pagehide', function() { Module['_bistrova_page_gone'](); });
});

}  // namespace

bool StartWebGame(const Options& options) {
  g_game = std::make_unique<WebGame>(options);
  if (!g_game->Open()) {
    g_game.reset();
    return false;
  }
  bistrova_page_events();
  emscripten_set_main_loop_arg(Frame, nullptr, 0, 0);
  return true;
}

}  // namespace bistrova::web

extern "C" EMSCRIPTEN_KEEPALIVE void bistrova_page_hidden(int hidden) {
  if (bistrova::web::g_game) bistrova::web::g_game->PageHidden(hidden != 0);
}

extern "C" EMSCRIPTEN_KEEPALIVE void bistrova_page_gone() {
  if (bistrova::web::g_game) bistrova::web::g_game->PageGone();
}
