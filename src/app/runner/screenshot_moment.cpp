/*
 * Steers a run toward one named moment and ends it once that moment has been held long enough.
 * BeforeStep runs ahead of each engine step: it ticks the moment first, then the bot, and returns
 * false to stop. A moment passes through begun and reached, neither of which is ever undone, and
 * the bot plays only until begun. Finish belongs after the last BeforeStep, where it can tell that
 * no dump was attempted.
 */
#include "app/runner/screenshot_moment.h"

#include "app/runner/autoplay.h"
#include "app/runner/headless.h"
#include "app/runner/ui_dump.h"
#include "hud/canvas_on_click.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/ui/event_system.h"
#include "platform/ui/widgets.h"

namespace bistrova {

namespace {

constexpr int kFinger = 7;

GameObject* Hud(std::string_view path) {
  CanvasOnClick* hud = CanvasOnClick::instence.get();
  return hud ? hud->gameObject()->Find(path) : nullptr;
}

bool Shown(std::string_view path) {
  GameObject* o = Hud(path);
  return o && o->activeInHierarchy();
}

bool RootShown(Engine& e, std::string_view name) {
  Scene* scene = e.scenes().activeScene();
  GameObject* o = scene ? scene->FindRoot(name) : nullptr;
  return o && o->activeInHierarchy();
}

// How long each moment stands before its picture: entrances and pop-ins have settled.
double Hold(const std::string& m) {
  if (m == "loading") return 1.2;
  if (m == "settlement") return 3.8;  // the collect button grows in over 3.5 s
  if (m == "stage2") return 1.2;
  return 1.5;
}

}  // namespace

ScreenshotMoment::ScreenshotMoment(std::string moment) : moment_(std::move(moment)) {}

bool ScreenshotMoment::needsBot() const {
  return moment_ == "stage1" || moment_ == "stage2" || moment_ == "stage3" || moment_ == "settlement" ||
         moment_ == "day";
}

bool ScreenshotMoment::OnScreen(Engine& e) {
  CanvasOnClick* hud = CanvasOnClick::instence.get();
  // Tested before the HUD because it needs none. It also leaves hudAt_ unset, so waiting for this
  // moment never taps anything.
  if (moment_ == "loading") return RootShown(e, "LoadingUI");
  if (!hud || !hud->started()) return false;
  // Latched on the first tick that finds the HUD started; Tick measures its delay before tapping
  // from the same time.
  if (hudAt_ < 0) hudAt_ = e.time();
  if (moment_ == "main") return e.time() - hudAt_ > 1.5 && Shown("MenuPanel");
  if (moment_ == "stage1") return RootShown(e, "PlateCanvas");
  if (moment_ == "stage2") return Shown("StepPanel") && hud->steps == 1 && !RootShown(e, "PlateCanvas");
  if (moment_ == "stage3") return Shown("CutPanel");
  if (moment_ == "settlement") return Shown("Settle") && !Shown("SettleDayPanel");
  if (moment_ == "day") return Shown("SettleDayPanel");
  if (moment_ == "build") return Shown("BuildPanel");
  if (moment_ == "shop") return Shown("Shop/Plane");
  if (moment_ == "settings") return Shown("SetPanel") && !Shown("ProgressPanel");
  if (moment_ == "progress") return Shown("ProgressPanel");
  // A name not listed above never begins, so its hold never starts.
  return false;
}

// Queues only the press. The next Tick queues the release at the same point with the same finger,
// so the two halves fall on either side of a step.
void ScreenshotMoment::Tap(Engine& e, Vec2 p) {
  if (Input* in = e.GetModule<Input>()) {
    in->QueueTouch(kFinger, TouchPhase::Began, p);
    fingerDown_ = true;
    fingerAt_ = p;
  }
}

void ScreenshotMoment::Tick(Engine& e) {
  if (reached_) return;
  if (fingerDown_) {
    if (Input* in = e.GetModule<Input>()) in->QueueTouch(kFinger, TouchPhase::Ended, fingerAt_);
    fingerDown_ = false;
  }
  // Once begun, OnScreen is not asked again and the hold just runs out. For "progress" with the
  // HUD started at 4.0, the first tap comes after 6.5, the second over a second later, and the
  // hold of 1.5 starts when the panel shows.
  if (!begun()) {
    if (OnScreen(e)) {
      begunAt_ = e.time();
    } else if (!tapped_ && hudAt_ >= 0 && e.time() - hudAt_ > 2.5) {
      // The main screen's buttons have popped in.
      const char* path = moment_ == "build"                               ? "MenuPanel/Build"
                         : moment_ == "shop"                              ? "MenuPanel/Shop"
                         : moment_ == "settings" || moment_ == "progress" ? "MenuPanel/SetBtn"
                                                                          : nullptr;
      // tapped_ is set only when the button was found, so a missing button is looked for again on
      // the next tick.
      if (GameObject* button = path ? Hud(path) : nullptr) {
        EventSystem::UpdateCanvases(e);
        Tap(e, ScreenPointOf(button));
        tapped_ = true;
        tappedAt_ = e.time();
      }
    } else if (tapped_ && !tappedAgain_ && moment_ == "progress" && e.time() - tappedAt_ > 1) {
      if (GameObject* button = Hud("SetPanel/GlobalSet/Progress")) {
        EventSystem::UpdateCanvases(e);
        Tap(e, ScreenPointOf(button));
        tappedAgain_ = true;
      }
    }
    return;
  }
  if (e.time() - begunAt_ >= Hold(moment_)) reached_ = true;
}

RunDriver::RunDriver(const Options& options, uint64_t seed) : uiDump_(options.uiDump) {
  bot_ = MakeAutoplay(options, seed);
  if (options.screenshotAt) {
    momentName_ = *options.screenshotAt;
    moment_ = std::make_unique<ScreenshotMoment>(momentName_);
    // A bot the options already ask for is kept; otherwise one is made from a copy, leaving the
    // caller's options unchanged.
    if (!bot_ && moment_->needsBot()) {
      Options one = options;
      one.autoplay = 1;
      bot_ = MakeAutoplay(one, seed);
    }
  }
}

bool RunDriver::BeforeStep(Engine& engine) {
  if (moment_) {
    moment_->Tick(engine);
    if (moment_->reached()) {
      if (uiDump_ && !dumped_) {
        // Set before writing, so a failed write is not tried again and Finish keeps its more exact
        // message.
        dumped_ = true;
        std::string error;
        if (!WriteUiDump(*uiDump_, engine, momentName_, &error)) failure_ = "the interface dump: " + error;
      }
      return false;
    }
  }
  // Comes after the moment, so a moment reached on this same call still gets its dump.
  if (bot_ && (bot_->done() || bot_->stuck())) return false;
  // Held still once the moment is on screen, so the picture shows it.
  if (bot_ && !(moment_ && moment_->begun())) bot_->Tick(engine);
  return true;
}

void RunDriver::Finish() {
  if (uiDump_ && !dumped_ && failure_.empty())
    failure_ = "the moment '" + momentName_ + "' never came; no interface dump written to " + uiDump_->string();
}

}  // namespace bistrova
