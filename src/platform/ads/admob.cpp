/*
 * Implements the AdMob-style calls on top of AdNetworks and the advert overlays. The calls that
 * change an advert hop to the main loop with a shared_ptr to its State, so flags change on one
 * thread and an answer that comes after the advert object is gone still finds its data. A load is
 * scheduled with the configured latency; its answer updates the State on the main loop and may
 * return a callback that raises an event on the worker. Interstitial and rewarded adverts must be
 * loaded before each Show, as showing uses up the load.
 */
#include "platform/ads/admob.h"

#include <atomic>

#include "platform/ads/ad_networks.h"
#include "platform/ads/ad_overlay.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace bistrova::admob {

namespace {

using Callback = AdNetworks::Callback;

// Callers give up on null, so without a module the request ends in a log line and raises no event.
AdNetworks* Require(const char* what) {
  AdNetworks* net = AdNetworks::Get();
  if (!net) Log::Error(std::string("admob: no ad network runs in this engine; ") + what + " ignored");
  return net;
}

// A smart banner: the full screen width, 32, 50 or 90 dp high by the screen's height.
float SmartBannerHeightPixels() {
  float density = static_cast<float>(Screen::width()) / 360.0f;
  // A screen width of zero would otherwise lead to a division by zero below.
  if (density <= 0) density = 1;
  float heightDp = static_cast<float>(Screen::height()) / density;
  // At 1080 x 1920 the density is 3 and the height 640 dp, which picks 50 dp, or 150 pixels. The
  // limits are exclusive: exactly 720 dp still gives 50, exactly 400 gives 32.
  float bannerDp = heightDp > 720 ? 90.0f : heightDp > 400 ? 50.0f : 32.0f;
  return bannerDp * density;
}

}  // namespace

// ---------------------------------------------------------------- start-up

void MobileAds::Initialize(std::function<void(InitializationStatus)> onComplete) {
  RunOnAdMainLoop([onComplete = std::move(onComplete)] {
    AdNetworks* net = Require("initialisation");
    if (!net) return;
    // Starting up takes the SDK about half as long as fetching an advert.
    net->Schedule(net->config().latencySeconds * 0.5f, [onComplete]() -> Callback {
      return [onComplete] {
        if (onComplete) onComplete(InitializationStatus{});
      };
    });
  });
}

// With a module the action is queued even when called on the main loop, unlike RunOnAdMainLoop.
// Without one there is no queue, so it runs at once on the calling thread.
void MobileAdsEventExecutor::ExecuteInUpdate(std::function<void()> action) {
  if (AdNetworks* net = AdNetworks::Get())
    net->PostToMainLoop(std::move(action));
  else if (action)
    action();
}

// ---------------------------------------------------------------- banner

struct BannerView::State {
  std::string unit;
  bool loading = false;
  bool loaded = false;
  bool hidden = false;
  bool destroyed = false;
  Ref<AdBanner> view;

  // Called by both the load answer and Show, so it works in either order. A banner hidden before
  // its load arrived is still created, but invisible, and Show then only has to reveal it.
  void Present() {
    if (!loaded || destroyed) return;
    if (!view) view = AdBanner::Open({SmartBannerHeightPixels(), false, false}, {});
    view->SetVisible(!hidden);
  }
};

// Size and position are accepted but not used: the height comes from SmartBannerHeightPixels and
// the strip sits at the bottom.
BannerView::BannerView(std::string adUnitId, AdSize, AdPosition) : state_(std::make_shared<State>()) {
  state_->unit = std::move(adUnitId);
}

// Does not take the banner off the screen; the owner calls Destroy for that.
BannerView::~BannerView() = default;

void BannerView::LoadAd(const AdRequest&) {
  RunOnAdMainLoop([s = state_] {
    AdNetworks* net = Require("banner load");
    // A load already under way absorbs further calls until its answer has come.
    if (!net || s->destroyed || s->loading) return;
    s->loading = true;
    net->Schedule(net->config().latencySeconds, [s]() -> Callback {
      // Cleared before the checks, so a new load is possible whatever the outcome.
      s->loading = false;
      AdNetworks* n = AdNetworks::Get();
      // Banners have no failure event: a load without a fill ends silently, and a banner loaded
      // earlier stays as it was.
      if (s->destroyed || !n || s->unit.empty() || !n->DrawFill()) return {};
      s->loaded = true;
      s->Present();
      return {};
    });
  });
}

void BannerView::Show() {
  RunOnAdMainLoop([s = state_] {
    // Before the load has come in this only records the wish; Present then runs from the answer.
    s->hidden = false;
    s->Present();
  });
}

void BannerView::Hide() {
  RunOnAdMainLoop([s = state_] {
    // Remembered so that a load finishing later does not bring the banner up.
    s->hidden = true;
    if (AdBanner* v = s->view.get()) v->SetVisible(false);
  });
}

void BannerView::Destroy() {
  RunOnAdMainLoop([s = state_] {
    // Final: the flag is not cleared again, so later loads and shows do nothing, and an answer
    // still due is dropped.
    s->destroyed = true;
    s->loaded = false;
    if (AdBanner* v = s->view.get()) v->Remove();
    s->view.reset();
  });
}

// Reads the view directly, without the hop the other calls make, so it belongs on the main loop.
bool BannerView::isVisible() const {
  AdBanner* v = state_->view.get();
  return v && v->visible();
}

// ---------------------------------------------------------------- interstitial

struct InterstitialAd::State {
  std::string unit;
  bool loading = false;
  // Atomic because IsLoaded reads it on the caller's thread while the main loop writes it; the
  // plain flags are touched on the main loop only.
  std::atomic<bool> loaded{false};
  bool destroyed = false;
  AdEvent<> loadedEvent;
  AdEvent<const AdError&> failed;
  AdEvent<> closed;
};

// The public events are references into the State, so state_ has to be declared, and thereby
// built, before them.
InterstitialAd::InterstitialAd(std::string adUnitId)
    : state_(std::make_shared<State>()),
      OnAdLoaded(state_->loadedEvent),
      OnAdFailedToLoad(state_->failed),
      OnAdClosed(state_->closed) {
  state_->unit = std::move(adUnitId);
}

InterstitialAd::~InterstitialAd() = default;

void InterstitialAd::LoadAd(const AdRequest&) {
  RunOnAdMainLoop([s = state_] {
    AdNetworks* net = Require("interstitial load");
    if (!net || s->destroyed || s->loading) return;
    s->loading = true;
    net->Schedule(net->config().latencySeconds, [s]() -> Callback {
      s->loading = false;
      if (s->destroyed) return {};
      AdNetworks* n = AdNetworks::Get();
      // Tested in the answer, not in LoadAd, so a bad unit is also reported after the latency and
      // on the worker.
      if (s->unit.empty()) return [s] { s->failed.Raise(AdError{1, "Invalid ad unit."}); };
      if (!n || !n->DrawFill()) return [s] { s->failed.Raise(AdError{3, "No fill."}); };
      // Set before the callback is handed over, so a subscriber to OnAdLoaded already sees
      // IsLoaded() as true.
      s->loaded = true;
      return [s] { s->loadedEvent.Raise(); };
    });
  });
}

bool InterstitialAd::IsLoaded() const { return state_->loaded; }

void InterstitialAd::Show() {
  RunOnAdMainLoop([s = state_] {
    if (!s->loaded || s->destroyed) return;
    AdNetworks* net = Require("interstitial show");
    if (!net) return;
    // One load pays for one show: a second Show finds nothing loaded. It comes after the module
    // check, so a failed attempt does not use up the advert.
    s->loaded = false;
    AdOverlayOptions options;
    options.seconds = net->config().interstitialSeconds;
    options.closeAtStart = false;
    AdOverlayEvents events;
    events.closed = [s](bool) {
      // The overlay closes on the main loop; Raise moves the event to the worker.
      if (AdNetworks* n = AdNetworks::Get()) n->Raise([s] { s->closed.Raise(); });
    };
    AdOverlay::Open(options, std::move(events));
  });
}

// Stops loads and shows to come. An overlay already open stays up and still reports its closing.
void InterstitialAd::Destroy() {
  RunOnAdMainLoop([s = state_] {
    s->destroyed = true;
    s->loaded = false;
  });
}

// ---------------------------------------------------------------- rewarded

struct RewardedAd::State {
  std::string unit;
  bool loading = false;
  std::atomic<bool> loaded{false};
  AdEvent<> loadedEvent;
  AdEvent<const AdError&> failed;
  AdEvent<const Reward&> earned;
  AdEvent<> closed;
};

RewardedAd::RewardedAd(std::string adUnitId)
    : state_(std::make_shared<State>()),
      OnAdLoaded(state_->loadedEvent),
      OnAdFailedToLoad(state_->failed),
      OnUserEarnedReward(state_->earned),
      OnAdClosed(state_->closed) {
  state_->unit = std::move(adUnitId);
}

RewardedAd::~RewardedAd() = default;

void RewardedAd::LoadAd(const AdRequest&) {
  RunOnAdMainLoop([s = state_] {
    AdNetworks* net = Require("rewarded load");
    if (!net || s->loading) return;
    s->loading = true;
    net->Schedule(net->config().latencySeconds, [s]() -> Callback {
      s->loading = false;
      AdNetworks* n = AdNetworks::Get();
      if (s->unit.empty()) return [s] { s->failed.Raise(AdError{1, "Invalid ad unit."}); };
      if (!n || !n->DrawFill()) return [s] { s->failed.Raise(AdError{3, "No fill."}); };
      // As with the interstitial, set before the event so that a subscriber can call Show straight
      // away.
      s->loaded = true;
      return [s] { s->loadedEvent.Raise(); };
    });
  });
}

bool RewardedAd::IsLoaded() const { return state_->loaded; }

void RewardedAd::Show() {
  RunOnAdMainLoop([s = state_] {
    if (!s->loaded) return;
    AdNetworks* net = Require("rewarded show");
    if (!net) return;
    s->loaded = false;
    AdOverlayOptions options;
    options.seconds = net->config().rewardedSeconds;
    options.closeAtStart = true;
    options.rewardAtEnd = true;
    AdOverlayEvents events;
    // Comes from the countdown, not from closing: an advert closed early raises OnAdClosed alone,
    // one watched to the end raises the reward first.
    events.completed = [s] {
      if (AdNetworks* n = AdNetworks::Get()) n->Raise([s] { s->earned.Raise(Reward{"coins", 1}); });
    };
    events.closed = [s](bool) {
      if (AdNetworks* n = AdNetworks::Get()) n->Raise([s] { s->closed.Raise(); });
    };
    AdOverlay::Open(options, std::move(events));
  });
}

}  // namespace bistrova::admob
