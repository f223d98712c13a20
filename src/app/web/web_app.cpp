#include "app/web/web_app.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <emscripten/html5_webgl.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/runner/autoplay.h"
#include "app/runner/game_session.h"
#include "app/runner/headless.h"
#include "app/runner/replay/order_lines.h"
#include "app/web/web_access.h"
#include "app/web/web_audio.h"
#include "app/web/web_frame_bench.h"
#include "app/web/web_input.h"
#include "app/web/web_page.h"
#include "app/web/web_replay.h"
#include "app/web/web_storage.h"
#include "app/window/frame_pacer.h"
#include "app/window/gl_api.h"
#include "app/window/renderer.h"
#include "core/loading.h"
#include "platform/application.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/ui/event_system.h"
#include "platform/ui/widgets.h"

namespace bistrova::web {
namespace {

constexpr const char* kCanvas = "#canvas";

// A phone's full device pixel ratio (2.6 and more) would have the canvas hold five times the
// pixels of a 540 x 960 one, and every pixel is shaded: the ratio is capped so the canvas holds
// at most about 1.35 times those pixels (which is what the game's art is drawn for), never
// below 1.
constexpr double kCanvasPixelBudget = 540.0 * 960.0 * 1.35;
double CappedPixelRatio(double cssW, double cssH, double dpr) {
  if (cssW <= 0 || cssH <= 0) return dpr;
  const double most = std::sqrt(kCanvasPixelBudget / (cssW * cssH));
  return std::max(std::min(dpr, 1.0), std::min(dpr, most));
}

std::string Ms(double ms) { return std::to_string(static_cast<long>(std::lround(ms))) + " ms"; }

// JavaScript inside: not for clang-format.
// clang-format off
// The page's start-up marks (index.html) up to this first frame, on one line.
EM_JS(char*, bistrova_timeline, (double firstFrame), {
  const t = Module.bistrovaTimes || {};
  const at = function(v) { return v === undefined ? '?' : Math.round(v); };
  return allocateUTF8('web: timeline (ms from navigation start): page script ' + at(t.page) + ', wasm compiled ' +
                      at(t.compiled) + ', bistrova.js run ' + at(t.script) + ', instantiated ' + at(t.instantiated) +
                      ', main() ' + at(t.main) + ', first frame ' + at(firstFrame));
});
// Emscripten's own setter reads the GL viewport first, which throws while the context is lost;
// the renderer sets its viewport every frame anyway.
EM_JS(void, bistrova_set_canvas_size, (int width, int height), {
  const canvas = Module.canvas;
  if (canvas.width !== width) canvas.width = width;
  if (canvas.height !== height) canvas.height = height;
});
// What a status bar or a camera cut-out covers at the top (CSS pixels): env() is only
// readable through a style, so a hidden probe is as tall as the inset.
EM_JS(double, bistrova_safe_inset_top, (), {
  let probe = document.getElementById('bistrova-safe-top');
  if (!probe) {
    probe = document.createElement('div');
    probe.id = 'bistrova-safe-top';
    probe.style.cssText = 'position:fixed;top:0;left:0;width:0;visibility:hidden;pointer-events:none;' +
                          'height:env(safe-area-inset-top, 0px)';
    document.body.appendChild(probe);
  }
  return probe.getBoundingClientRect().height || 0;
});
EM_JS(double, bistrova_worker_up_at, (), {
  return (Module.bistrovaTimes && Module.bistrovaTimes.worker) || 0;
});
// clang-format on

// The page's WebGL2 context and the renderer on it. Made while IndexedDB is still being
// read, so the two waits overlap.
struct Screen {
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
  gl::Api api;
  std::unique_ptr<window::Renderer> renderer;
};
std::unique_ptr<Screen> g_screen;

class WebGame {
 public:
  WebGame(const Options& options, bool frameBench)
      : options_(options),
        session_(RunSession(options)),
        bot_(Replaying() ? nullptr : MakeAutoplay(options, session_.options().seed)),
        pacer_(Application::targetFrameRate()) {
    if (frameBench) bench_ = std::make_unique<FrameBench>();
  }

  bool Open();
  void Frame();
  // The page holds the game while it is out of view or another tab plays: the pause step
  // (which saves), the sound suspended, no steps until it lets go.
  void SetHeld(bool held);
  // The quit step (which saves), then no more frames: for replacing the progress under it.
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
  std::unique_ptr<Screen> screen_;
  window::Renderer* renderer_ = nullptr;
  WebInput input_;
  std::unique_ptr<WebAccess> access_;
  // A visit the bot does not play (nor a replay, which has its own) says its orders too.
  std::unique_ptr<replay::OrderLines> orderLines_;
  WebAudioOutput* audio_ = nullptr;
  int drawW_ = 0, drawH_ = 0;
  double cssW_ = 0, cssH_ = 0;
  bool paused_ = false;
  std::string pageLanguage_;
  bool contextLost_ = false;
  bool rendererBroken_ = false;
  bool finished_ = false;
  bool firstFrame_ = true;
  double workerUp_ = 0;
  float barValue_ = 0;
  double barAt_ = 0;
  std::string sceneName_;
  double gameTime_ = 0;
  // Frame cost (step and draw), reported every few seconds.
  double frameMsSum_ = 0;
  double reportedAt_ = 0;
  int framesCounted_ = 0;
  std::unique_ptr<FrameBench> bench_;
};

std::unique_ptr<WebGame> g_game;

bool WebGame::Open() {
  if (!g_screen) return false;
  screen_ = std::move(g_screen);
  renderer_ = screen_->renderer.get();
  input_.Listen(engine().GetModule<Input>());
  access_ = std::make_unique<WebAccess>(engine());
  if (!bot_ && !Replaying())
    orderLines_ = std::make_unique<replay::OrderLines>([](const std::string& line) { Log::Info(line); });
  AttachRun(engine());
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
  const double dpr = CappedPixelRatio(w, h, emscripten_get_device_pixel_ratio());
  const int dw = std::max(1, static_cast<int>(std::lround(w * dpr)));
  const int dh = std::max(1, static_cast<int>(std::lround(h * dpr)));
  if (dw == drawW_ && dh == drawH_ && w == cssW_ && h == cssH_) return;
  cssW_ = w;
  cssH_ = h;
  drawW_ = dw;
  drawH_ = dh;
  bistrova_set_canvas_size(dw, dh);
  input_.SetSizes(w, h, dw, dh);
  // The same path as a resized desktop window: the layout follows the real viewport.
  engine().SetScreenSize(dw, dh);
  engine().SetSafeInsetTop(static_cast<float>(bistrova_safe_inset_top() * dpr));
  EventSystem::UpdateCanvases(engine());
}

void WebGame::Frame() {
  if (finished_) return;
  const double start = emscripten_get_now();
  UpdateSizes();
  const double stepStart = emscripten_get_now();
  const bool measuring = bench_ && bench_->measuring();
  float dt = 0;
  if (!paused_ && !engine().quitRequested()) {
    if ((bot_ && (bot_->done() || bot_->stuck())) || (bench_ && bench_->done())) {
      session_.Quit();
    } else {
      pacer_.SetTarget(Application::targetFrameRate());
      dt = pacer_.Tick(window::FramePacer::Clock::now());
      // Measured frames step as the desktop benchmark's do, whatever the browser's pace.
      if (measuring) dt = 1.0f / 60;
      if (bot_) bot_->Tick(engine());
      input_.PollGamepads();
      if (!StepRun(session_, dt)) session_.Step(dt);
      access_->AfterFrame();
      if (orderLines_) orderLines_->AfterFrame();
      if (audio_) audio_->Idle(dt);
      gameTime_ += dt;
      if (options_.seconds && gameTime_ >= *options_.seconds - 1e-6) session_.Quit();
    }
  }
  const double stepped = emscripten_get_now();
  // A lost context (the browser's GPU process reset, memory pressure) draws nothing; once it
  // is back, every GPU object is made again. The game itself runs on meanwhile.
  const bool lost = emscripten_is_webgl_context_lost(screen_->context);
  if (lost != contextLost_) {
    contextLost_ = lost;
    if (lost) {
      Log::Warning("web: the WebGL context was lost; drawing resumes when the browser gives it back");
    } else if (std::string error; !renderer_->ContextLost(&error)) {
      Log::Error("web: the WebGL context came back but the renderer could not be made again: " + error);
      rendererBroken_ = true;
    } else {
      Log::Info("web: the WebGL context is back");
    }
  }
  // A held game keeps its last picture (the page's notice lies over it).
  if (!contextLost_ && !rendererBroken_ && !paused_) renderer_->Render(engine(), drawW_, drawH_);
  const double submitted = emscripten_get_now();
  // Only the benchmark waits for the picture; a played frame hands it to the browser.
  // Chromium's finish() does not wait for the GPU process; reading back one pixel does.
  if (measuring) {
    screen_->api.Finish();
    uint8_t pixel[4];
    screen_->api.ReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  }
  const double end = emscripten_get_now();
  if (bench_)
    bench_->Record(sceneName_, dt, stepStart, stepped - stepStart, submitted - stepped, end - submitted, drawW_, drawH_,
                   !contextLost_ && !rendererBroken_);
  if (Localization* localization = Localization::GetOrNull()) {
    const std::string shown = localization->language() + (localization->traditionalChinese() ? "+" : "");
    if (shown != pageLanguage_) {
      pageLanguage_ = shown;
      SendPageLanguage(localization->language(), localization->traditionalChinese());
    }
  }
  if (firstFrame_) {
    firstFrame_ = false;
    PageFirstFrame();
    Log::Info("web: first frame at " + Ms(end) + " (step " + Ms(stepped - stepStart) + ", draw " +
              Ms(submitted - stepped) + ")");
    char* timeline = bistrova_timeline(end);
    Log::Info(timeline);
    std::free(timeline);
  }
  if (!workerUp_ && (workerUp_ = bistrova_worker_up_at()) > 0) Log::Info("web: thread worker up at " + Ms(workerUp_));
  if (Scene* scene = engine().scenes().activeScene(); scene && scene->name() != sceneName_) {
    if (sceneName_ == "Loading" && barAt_ > 0)
      Log::Info("web: loading bar at " + std::to_string(static_cast<int>(barValue_ * 100)) + "% at " + Ms(barAt_));
    sceneName_ = scene->name();
    Log::Info("web: scene " + sceneName_ + " drawn at " + Ms(end));
    frameMsSum_ = 0;
    framesCounted_ = 0;
    reportedAt_ = end;
  }
  if (sceneName_ == "Loading") {
    // The start-up figure that matters to a player: how soon after a full bar the shop shows.
    // The bar's last frame is the loading scene's last one (the switch follows at once).
    Engine::BuildScope scope(engine());
    GameObject* holder = GameObject::FindByName("Loading");
    Loading* loading = holder ? holder->GetComponent<Loading>() : nullptr;
    if (loading && loading->loadingSlider) {
      barValue_ = loading->loadingSlider->value();
      barAt_ = end;
    }
  }
  Report(end - start);
  if (engine().quitRequested()) Finish();
}

void WebGame::Report(double frameMs) {
  frameMsSum_ += frameMs;
  ++framesCounted_;
  const double now = emscripten_get_now();
  if (reportedAt_ == 0) reportedAt_ = now;
  if (now - reportedAt_ < 3000 || sceneName_ != "Game") return;
  reportedAt_ = now;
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
  FinishRun();
  FlushPersistent();
  Log::Info("web: the game has quit");
}

void WebGame::SetHeld(bool held) {
  if (finished_ || held == paused_) return;
  paused_ = held;
  if (held)
    input_.CancelTouches();
  else
    pacer_.Reset(window::FramePacer::Clock::now());
  if (audio_) audio_->Suspend(held);
  // The pause step saves; the flush after the write keeps it if the tab is never shown again.
  engine().SetPaused(held);
  FlushPersistent();
}

void WebGame::PageGone() {
  if (finished_) return;
  if (!engine().quitRequested()) session_.Quit();
  Finish();
}

bool OpenScreen(const Options& options) {
  auto screen = std::make_unique<Screen>();
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  attrs.alpha = EM_FALSE;
  attrs.depth = EM_TRUE;
  attrs.stencil = EM_FALSE;
  // No multisampling: the desktop window has none, so both draw the same picture, and in a
  // software-rendered browser it more than doubled the frame.
  attrs.antialias = EM_FALSE;
  // Emscripten turns every extension on (tens of ms of the first frame). Turning them off did
  // not stop headless Chromium from losing the context at start now and then (the cause is
  // not known), so they stay on as the default; a lost context is survived in the frame loop.
  screen->context = emscripten_webgl_create_context(kCanvas, &attrs);
  if (screen->context <= 0) {
    Log::Error("web: this browser gives no WebGL2 context; the game cannot be shown");
    // The player's own language: the saved choice is not read yet, the device's is known.
    SendPageLanguage(DeviceLanguageName(options.lang), DeviceReadsTraditionalChinese(options.lang));
    ShowBlockingNotice("webgl", "web_no_webgl2");
    return false;
  }
  emscripten_webgl_make_context_current(screen->context);
  const char* missing = nullptr;
  if (!gl::LoadApi(screen->api, emscripten_webgl_get_proc_address, &missing)) {
    Log::Error(std::string("web: WebGL2 lacks ") + missing);
    return false;
  }
  screen->renderer = std::make_unique<window::Renderer>(screen->api, true);
  std::string error;
  if (!screen->renderer->Init(&error)) {
    Log::Error("web: " + error);
    return false;
  }
  Log::Info(std::string("web: ") + reinterpret_cast<const char*>(screen->api.GetString(GL_VERSION)) + ", " +
            reinterpret_cast<const char*>(screen->api.GetString(GL_RENDERER)) + ", renderer ready at " +
            Ms(emscripten_get_now()));
  g_screen = std::move(screen);
  return true;
}

void Frame(void*) {
  if (g_game) g_game->Frame();
}

}  // namespace

bool PrepareScreen(const Options& options) { return OpenScreen(options); }

bool StartWebGame(const Options& options, bool frameBench) {
  Log::Info("web: storage ready at " + Ms(emscripten_get_now()));
  // No screen, no game: one built and dropped would wait on its threads on the page's thread.
  if (!g_screen) return false;
  g_game = std::make_unique<WebGame>(options, frameBench);
  Log::Info("web: game built at " + Ms(emscripten_get_now()));
  if (!g_game->Open()) {
    g_game.reset();
    return false;
  }
  // Answering the loss is what lets the browser give the context back.
  emscripten_set_webglcontextlost_callback(kCanvas, nullptr, EM_TRUE,
                                           [](int, const void*, void*) -> EM_BOOL { return EM_TRUE; });
  emscripten_set_main_loop_arg(Frame, nullptr, 0, 0);
  // The loading scene's first frame now, not one animation callback later.
  Frame(nullptr);
  return true;
}

}  // namespace bistrova::web

// The page's calls (index.html): held while out of view or while another tab plays; saved
// when the page is left (closed, or kept in the back/forward cache, where the game lives on).
extern "C" EMSCRIPTEN_KEEPALIVE void bistrova_page_pause(int held) {
  if (bistrova::web::g_game) bistrova::web::g_game->SetHeld(held != 0);
}

extern "C" EMSCRIPTEN_KEEPALIVE void bistrova_page_saved() { bistrova::web::FlushPersistent(); }

extern "C" EMSCRIPTEN_KEEPALIVE void bistrova_page_gone() {
  if (bistrova::web::g_game) bistrova::web::g_game->PageGone();
}
