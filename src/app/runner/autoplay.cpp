/*
 * Drives a bot that plays through the engine's touch input: one coroutine, Main, is resumed from
 * Tick and hands control back when it awaits Frame(). Tick refreshes the canvases, checks the
 * stuck clock and then resumes the stored handle, so what the coroutine sees and queues belongs to
 * the frame about to be stepped. The waiting tasks are built on Frame(), the hit tests tell where
 * a press would land, and Press, MoveTo and Release share the state of one finger. Progress
 * restarts the stuck clock, and waitingFor supplies the wording of its messages.
 */
#include "app/runner/autoplay.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <utility>

#include "app/runner/autoplay_impl.h"
#include "hud/canvas_on_click.h"
#include "order/game_manager.h"
#include "platform/ads/ad_overlay.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"

namespace bistrova {

namespace {

// The outermost canvas decides how an interface element is seen.
const Canvas* RootCanvasOf(const GameObject* object) {
  const Canvas* found = nullptr;
  // Walks to the top without stopping, so each canvas found higher up replaces the one below it
  // and the outermost is left.
  for (const GameObject* o = object; o; o = o->parent())
    if (const auto* c = o->GetComponent<Canvas>()) found = c;
  return found;
}

Vec2 Flat(Vec3 v) { return {v.x, v.y}; }

}  // namespace

Vec2 ScreenPointOf(const GameObject* object) {
  if (!object) return {};
  Vec3 centre;
  if (const RectLayout* r = object->rectOrNull()) {
    const Vec2 size = object->rectSize();
    // The rectangle's middle measured from its pivot: a 200 by 100 element with its pivot at (0,
    // 0) gives (100, 50), and one with a centred pivot gives (0, 0).
    centre = {(0.5f - r->pivot.x) * size.x, (0.5f - r->pivot.y) * size.y, 0};
  }
  return ScreenPointAt(object, centre);
}

Vec2 ScreenPointAt(const GameObject* object, Vec3 local) {
  if (!object) return {};
  const Vec3 world = object->TransformPoint(local);
  const Canvas* canvas = object->isRect() ? RootCanvasOf(object) : nullptr;
  if (canvas && canvas->renderMode == CanvasMode::ScreenSpace) return Flat(world);
  // A world-space canvas may name its own camera; one that doesn't, and plain scene objects, go
  // through the main camera.
  const Camera* camera = canvas && canvas->worldCamera ? canvas->worldCamera : Camera::main();
  if (!camera) return Flat(world);
  return Flat(camera->WorldToScreenPoint(world));
}

// ---------------------------------------------------------------- public face

Autoplay::Autoplay(AutoplayOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}
Autoplay::~Autoplay() = default;
void Autoplay::Tick(Engine& engine) { impl_->Tick(engine); }
bool Autoplay::done() const { return impl_->finished; }
bool Autoplay::stuck() const { return impl_->gaveUp; }
const std::string& Autoplay::stuckStep() const { return impl_->stuckAt; }
const std::vector<AutoplayOrder>& Autoplay::orders() const { return impl_->played; }

// ---------------------------------------------------------------- driving

Autoplay::Impl::Impl(AutoplayOptions o) : options(std::move(o)), rng(options.seed ^ 0x9E3779B97F4A7C15ull) {}

void Autoplay::Impl::Tick(Engine& e) {
  // Both ends are final: later ticks leave the coroutine where it stopped.
  if (finished || gaveUp) return;
  engine = &e;
  // Element positions as this frame will show them.
  EventSystem::UpdateCanvases(e);
  if (!started) {
    started = true;
    progressAt = e.time();
    // Main's handle goes into resume, so the first stretch runs further down in this same tick.
    root = Main();
    resume = root.handle();
  }
  // Measured from the last Progress in game time: with a limit of 30 and progress at 100, the bot
  // goes on at 130 and gives up at the first tick after it.
  if (Now() - progressAt > options.stuckSeconds) {
    GiveUp("autoplay: stuck for " + std::to_string(static_cast<int>(options.stuckSeconds)) + " s of game time at " +
           step + (waitingFor.empty() ? "" : ", waiting for " + waitingFor));
    engine = nullptr;
    return;
  }
  if (!noticed && !waitingFor.empty() && Now() - progressAt > options.noticeSeconds) {
    noticed = true;
    Log::Info("autoplay: still waiting for " + waitingFor + " (" + step + ")");
  }
  // The slot is emptied before resuming because the coroutine's next Frame() is given this same
  // slot; clearing it afterwards would lose the new handle.
  if (std::coroutine_handle<> h = std::exchange(resume, {})) h.resume();
  if (root.done()) {
    // An exception thrown in the bot's road, such as InputOf's, ends up here and becomes a give-up
    // with its text. One not derived from std::exception keeps "unknown error".
    if (std::exception_ptr error = root.error()) {
      std::string what = "unknown error";
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& x) {
        what = x.what();
      } catch (...) {
      }
      GiveUp("autoplay: failed at " + step + ": " + what);
    } else {
      finished = true;
    }
  }
  engine = nullptr;
}

void Autoplay::Impl::Progress(std::string what) {
  step = std::move(what);
  Log::Info("autoplay: " + step);
  progressAt = Now();
  noticed = false;
}

void Autoplay::Impl::GiveUp(const std::string& line) {
  gaveUp = true;
  stuckAt = step;
  // Must come while engine is still set, since Release needs the input module.
  if (fingerDown) Release();  // leave no finger on the screen
  Report(line);
  Log::Error(line);
}

double Autoplay::Impl::Now() const { return engine ? engine->time() : 0.0; }

void Autoplay::Impl::Report(const std::string& line) const {
  if (options.report) {
    options.report(line);
    return;
  }
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

// Keeps the top 53 bits, as many as a double holds exactly, and scales them by 2^-53. The result
// is at least 0 and below 1, so Roll(0) is always false and Roll(1) always true.
double Autoplay::Impl::Chance() { return static_cast<double>(rng() >> 11) * 0x1.0p-53; }

// With n of 1 or less nothing is drawn from rng, so such a call does not shift the later choices
// of a seeded run.
int Autoplay::Impl::Pick(int n) { return n <= 1 ? 0 : static_cast<int>(rng() % static_cast<uint64_t>(n)); }

// ---------------------------------------------------------------- the finger

namespace {
Input& InputOf(Engine* engine) {
  Input* in = engine ? engine->GetModule<Input>() : nullptr;
  if (!in) throw std::runtime_error("the engine has no input module");
  return *in;
}
}  // namespace

void Autoplay::Impl::Press(Vec2 p) {
  Input& in = InputOf(engine);
  // A finger still down is lifted where it last was, so that one touch id does not begin twice
  // without an end.
  if (fingerDown) in.QueueTouch(kFinger, TouchPhase::Ended, finger);
  in.QueueTouch(kFinger, TouchPhase::Began, p);
  fingerDown = true;
  finger = p;
}

void Autoplay::Impl::MoveTo(Vec2 p) {
  if (!fingerDown) return Press(p);
  InputOf(engine).QueueTouch(kFinger, TouchPhase::Moved, p);
  finger = p;
}

void Autoplay::Impl::Release() {
  if (!fingerDown) return;
  InputOf(engine).QueueTouch(kFinger, TouchPhase::Ended, finger);
  fingerDown = false;
}

autoplay::Task Autoplay::Impl::TapAt(Vec2 p) {
  Press(p);
  // The press and the lift go out in different ticks, so the game steps a frame with the finger
  // down; the wait after Release lets the lift be stepped too before the caller goes on.
  co_await Frame();
  Release();
  co_await Frame();
  co_return true;
}

autoplay::Task Autoplay::Impl::TapElement(Ref<GameObject> element, std::string what, float maxSeconds) {
  Vec2 at;
  const bool ready = co_await Until(
      [&] {
        const GameObject* o = element.get();
        if (!o || !o->activeInHierarchy()) return false;
        // Worked out afresh at each look, as the element may be moving; the tap uses the point
        // that passed the hit test.
        at = ScreenPointOf(o);
        return UiHittable(*o, at);
      },
      what, maxSeconds);
  if (!ready) co_return false;
  co_await TapAt(at);
  co_return true;
}

// ---------------------------------------------------------------- eyes

bool Autoplay::Impl::UiHittable(const GameObject& element, Vec2 p) const {
  const EventSystem* events = EventSystem::current();
  if (!events || !element.activeInHierarchy()) return false;
  std::vector<RaycastResult> hits;
  events->RaycastAll(p, hits);
  if (hits.empty() || !hits.front().gameObject) return false;
  GameObject* front = hits.front().gameObject;
  if (front->IsChildOf(&element)) return true;
  // A part in front that takes the press for the same element (its enlarged area) will do.
  GameObject* handler = EventSystem::HandlerOf(const_cast<GameObject*>(&element));
  // The null check matters: without it, two elements that both lack a handler would count as the
  // same one.
  return handler && EventSystem::HandlerOf(front) == handler;
}

bool Autoplay::Impl::OverInterface(Vec2 p) const {
  const EventSystem* events = EventSystem::current();
  if (!events) return false;
  std::vector<RaycastResult> hits;
  events->RaycastAll(p, hits);
  return !hits.empty();
}

bool Autoplay::Impl::SceneHittable(const GameObject& target, Vec2 p) const {
  const Camera* camera = Camera::main();
  if (!camera || OverInterface(p)) return false;
  RaycastHit hit;
  if (!Physics::Raycast(camera->ScreenPointToRay(p), hit, camera->farClipPlane)) return false;
  const GameObject* o = hit.gameObject();
  return o && o->IsChildOf(&target);
}

bool Autoplay::Impl::ScenePressPoint(const GameObject& target, Vec2& out) const {
  const Camera* camera = Camera::main();
  if (!camera) return false;
  // out is overwritten by each try, so after a false return it holds the last point that failed.
  out = ScreenPointOf(&target);
  if (SceneHittable(target, out)) return true;
  // The middle may be covered (a banner, the plate's rim): try across the colliders.
  std::vector<Collider*> colliders;
  target.GetComponentsInChildren<Collider>(colliders);
  for (const Collider* c : colliders) {
    if (!c->isActiveAndEnabled()) continue;
    Vec3 lo, hi;
    c->Bounds(lo, hi);
    // Nine points on the top face of the collider's bounds, the middle first: with x from 2 to 6
    // the tries are at 4, 3 and 5.
    for (float fx : {0.5f, 0.25f, 0.75f})
      for (float fz : {0.5f, 0.25f, 0.75f}) {
        const Vec3 w{lo.x + (hi.x - lo.x) * fx, hi.y, lo.z + (hi.z - lo.z) * fz};
        out = Flat(camera->WorldToScreenPoint(w));
        if (SceneHittable(target, out)) return true;
      }
  }
  return false;
}

GameObject* Autoplay::Impl::Advert() const {
  if (!engine) return nullptr;
  for (GameObject* r : engine->AllRoots())
    if (r->name == "AdOverlay" && r->activeInHierarchy() && !r->destroyRequested() && r->GetComponent<AdOverlay>())
      return r;
  return nullptr;
}

CanvasOnClick* Autoplay::Impl::Hud() const { return CanvasOnClick::instence.get(); }
GameManager* Autoplay::Impl::Director() const { return GameManager::gmInstence.get(); }
GameData* Autoplay::Impl::Record() const {
  GameManager* gm = Director();
  return gm ? gm->gameData : nullptr;
}

// ---------------------------------------------------------------- waiting

autoplay::Task Autoplay::Impl::Until(std::function<bool()> pred, std::string what, float maxSeconds) {
  // Time spent on an advert counts towards maxSeconds, but pred is looked at before the limit, so
  // a condition that holds by then still returns true. A maxSeconds of 0 makes it a single look.
  const double start = Now();
  for (;;) {
    // A full-screen advert swallows every touch: sit it out first.
    if (!fingerDown && Advert()) {
      co_await WatchAdvert();
      continue;
    }
    waitingFor = what;
    if (pred()) {
      waitingFor.clear();
      co_return true;
    }
    if (maxSeconds >= 0 && Now() - start >= maxSeconds) {
      waitingFor.clear();
      co_return false;
    }
    co_await Frame();
  }
}

autoplay::Task Autoplay::Impl::Wait(float seconds) {
  const double until = Now() + seconds;
  while (Now() < until) co_await Frame();
  co_return true;
}

autoplay::Task Autoplay::Impl::UntilStill(Ref<GameObject> object, std::string what, float maxSeconds, bool withScale) {
  // Six unchanged comparisons in a row, which takes seven looks, as the first has nothing to
  // compare with. Each look is compared with the one before, not with the start.
  constexpr int kStillTicks = 6;
  const double start = Now();
  waitingFor = what;
  Vec3 lastPosition;
  Quat lastRotation;
  Vec3 lastScale;
  int still = -1;
  while (Now() - start < maxSeconds) {
    const GameObject* o = object.get();
    if (!o) break;
    const Vec3 p = o->position();
    const Quat q = o->rotation();
    const Vec3 s = o->lossyScale();
    // Interface positions can be in pixels, so they get a much wider margin than scene units.
    const float tolerance = o->isRect() ? 0.25f : 1e-4f;
    // The rotation test takes the absolute dot product because q and -q are the same rotation;
    // equal rotations give 1.
    const bool same =
        still >= 0 && (p - lastPosition).Length() < tolerance && (!withScale || (s - lastScale).Length() < 1e-4f) &&
        std::abs(q.x * lastRotation.x + q.y * lastRotation.y + q.z * lastRotation.z + q.w * lastRotation.w) >
            1.0f - 1e-7f;
    // One moving tick sets the count back to 0.
    still = same ? still + 1 : 0;
    if (still >= kStillTicks) break;
    lastPosition = p;
    lastRotation = q;
    lastScale = s;
    co_await Frame();
  }
  waitingFor.clear();
  // False if time ran out or the object went away.
  co_return still >= kStillTicks;
}

autoplay::Task Autoplay::Impl::WatchAdvert() {
  // Copied because Progress overwrites step; the name is put back afterwards, and that second
  // Progress gives the interrupted step a fresh stuck clock.
  const std::string before = step;
  Progress("watching an advert (" + before + ")");
  while (GameObject* ad = Advert()) {
    waitingFor = "the advert's countdown";
    const AdOverlay* overlay = ad->GetComponent<AdOverlay>();
    Ref<GameObject> close = ad->FindChild("Close");
    if (overlay && overlay->completed() && close && UiHittable(*close, ScreenPointOf(close.get()))) {
      co_await TapAt(ScreenPointOf(close.get()));
      // Looks for the advert again instead of assuming the tap closed it; if it still shows, its
      // button is tapped again.
      continue;
    }
    co_await Frame();
  }
  waitingFor.clear();
  Progress(before);
  co_return true;
}

}  // namespace bistrova
