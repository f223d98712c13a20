/*
 * Implements the Pangle-style calls: loading through AdNative, showing videos and express banners,
 * and the simulated app download behind them. Loads hop to the main loop, wait out the latency and
 * answer through the listener on the worker thread, with either an advert object or an error code.
 * Showing opens an overlay or a banner whose events arrive on the main loop and are passed to the
 * listeners with Raise. Every advert owns a DownloadState, shared with its overlay or banner,
 * whose steps are scheduled on the main loop while its reports go to the worker.
 */
#include "platform/ads/pangle.h"

#include <algorithm>
#include <functional>

#include "platform/ads/ad_networks.h"
#include "platform/ads/ad_overlay.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace bistrova::pangle {

namespace {

using Callback = AdNetworks::Callback;

// Passed to OnError when the load gets no fill.
constexpr int kNoAd = 20001;
// Passed to OnError when the slot has an empty codeId.
constexpr int kBadSlot = 40004;

AdNetworks* Require(const char* what) {
  AdNetworks* net = AdNetworks::Get();
  if (!net) Log::Error(std::string("pangle: no ad network runs in this engine; ") + what + " ignored");
  return net;
}

// Unlike Require, drops the call without a log line when there is no module.
void Raise(Callback call) {
  if (AdNetworks* net = AdNetworks::Get()) net->Raise(std::move(call));
}

// Pixels per dp on this screen (a phone is about 360 dp wide).
float Density() {
  // A width of 1080 gives 3; a width of zero falls back to 1, so dp sizes do not collapse to
  // nothing.
  float d = static_cast<float>(Screen::width()) / 360.0f;
  return d > 0 ? d : 1.0f;
}

}  // namespace

// The download of the app an advert promotes: a tap on the advert's download area starts
// it, pauses it and resumes it. It runs in four steps a quarter second apart, then
// installs half a second later; without a network it fails half way.
struct DownloadState : std::enable_shared_from_this<DownloadState> {
  // Idle or Failed goes to Active on a tap, Active and Paused alternate, and Active ends in Failed
  // or Finished. Finished turns into Installed by itself.
  enum class Phase { Idle, Active, Paused, Failed, Finished, Installed };
  std::shared_ptr<IAppDownloadListener> listener;
  Phase phase = Phase::Idle;
  // In bytes; a quarter is 12 MiB, so four steps reach the total exactly.
  int64_t total = 48LL * 1024 * 1024;
  int64_t current = 0;
  // Raised by each pause, which makes the step scheduled before it stale.
  int generation = 0;
  // Drawn when an attempt starts and kept through pause and resume.
  bool willFail = false;
  std::string file = "partner_game.apk";
  std::string app = "Partner Game";

  // Expects the main loop, where the overlay and banner events arrive, because phase and progress
  // have no lock.
  void Tap() {
    switch (phase) {
      case Phase::Idle:
      case Phase::Failed: {
        AdNetworks* net = AdNetworks::Get();
        // Drawn anew for each attempt, so a retry after a failure can succeed. It starts again
        // from zero bytes.
        willFail = !net || !net->DrawFill();
        current = 0;
        Resume();
        break;
      }
      case Phase::Active:
        phase = Phase::Paused;
        // Without this, a pause and resume within a quarter second would find the old step still
        // valid and run two chains of steps at once.
        ++generation;
        Report(&IAppDownloadListener::OnDownloadPaused);
        break;
      case Phase::Paused:
        Resume();
        break;
      case Phase::Finished:
      case Phase::Installed:
        break;
    }
  }

  // Leaves current alone: a download paused at 24 MiB goes on from there.
  void Resume() {
    phase = Phase::Active;
    Report(&IAppDownloadListener::OnDownloadActive);
    Step();
  }

  using Progress = void (IAppDownloadListener::*)(int64_t, int64_t, const std::string&, const std::string&);
  void Report(Progress what) {
    if (!listener) return;
    // Copies the numbers as they are now; the callback runs later on another thread and must not
    // read the changing state.
    Raise([l = listener, what, t = total, c = current, f = file, a = app] { ((*l).*what)(t, c, f, a); });
  }

  // Schedules a single step; the step schedules the next one, so the chain ends as soon as a step
  // does not call Step again.
  void Step() {
    AdNetworks* net = AdNetworks::Get();
    if (!net) return;
    int gen = generation;
    net->Schedule(0.25f, [self = shared_from_this(), gen]() -> Callback {
      // Both tests are needed: the phase catches a download that is still paused, the generation
      // one that has been resumed since.
      if (self->generation != gen || self->phase != Phase::Active) return {};
      self->current = std::min(self->total, self->current + self->total / 4);
      // With 48 MiB the steps reach 12, then 24; twice 24 meets the total, so a doomed download
      // fails on its second step and schedules no more.
      if (self->willFail && self->current * 2 >= self->total) {
        self->phase = Phase::Failed;
        self->Report(&IAppDownloadListener::OnDownloadFailed);
      } else if (self->current >= self->total) {
        self->phase = Phase::Finished;
        if (self->listener)
          Raise(
              [l = self->listener, t = self->total, f = self->file, a = self->app] { l->OnDownloadFinished(t, f, a); });
        // Needs no generation check, since taps in the Finished phase do nothing that could change
        // it.
        if (AdNetworks* n = AdNetworks::Get())
          n->Schedule(0.5f, [self]() -> Callback {
            // Happens with or without a listener, so the phase does not depend on someone
            // listening.
            self->phase = Phase::Installed;
            if (!self->listener) return {};
            return [l = self->listener, f = self->file, a = self->app] { l->OnInstalled(f, a); };
          });
      } else {
        self->Report(&IAppDownloadListener::OnDownloadActive);
        self->Step();
      }
      return {};
    });
  }
};

// ---------------------------------------------------------------- SDK entry points

std::shared_ptr<Activity> AndroidPlayer::currentActivity() {
  // One object for the whole process; ShowExpressBannerAd only checks that it is given one.
  static const std::shared_ptr<Activity> activity = std::make_shared<Activity>();
  return activity;
}

std::shared_ptr<AdNative> Sdk::CreateAdNative() { return std::make_shared<AdNative>(); }
// A desktop build has no runtime permissions to ask for.
void Sdk::RequestPermissionIfNecessary() {}

void AdNative::LoadExpressBannerAd(const AdSlot& slot, std::shared_ptr<IExpressAdListener> listener) {
  // Takes a copy of the slot, because the answer is computed long after the caller's reference may
  // have ended.
  RunOnAdMainLoop([slot, listener = std::move(listener)] {
    AdNetworks* net = Require("express banner load");
    // With no listener there is nobody to give the advert to, so the load is not even scheduled.
    if (!net || !listener) return;
    net->Schedule(net->config().latencySeconds, [slot, listener]() -> Callback {
      AdNetworks* n = AdNetworks::Get();
      if (slot.codeId.empty()) return [listener] { listener->OnError(kBadSlot, "invalid slot"); };
      if (!n || !n->DrawFill()) return [listener] { listener->OnError(kNoAd, "no ad"); };
      // The size is read as dp when shown, so the default width exceeds the screen on dense
      // displays and is capped there.
      Vec2 size = slot.expressViewAcceptedSize.value_or(Vec2{static_cast<float>(Screen::width()), 40});
      std::vector<std::shared_ptr<ExpressAd>> ads;
      // A missing, zero or negative count still gives one advert. Each has a download of its own.
      for (int i = 0; i < std::max(1, slot.adCount.value_or(1)); ++i) ads.push_back(std::make_shared<ExpressAd>(size));
      return [listener, ads] { listener->OnExpressAdLoad(ads); };
    });
  });
}

void AdNative::LoadRewardVideoAd(const AdSlot& slot, std::shared_ptr<IRewardVideoAdListener> listener) {
  RunOnAdMainLoop([slot, listener = std::move(listener)] {
    AdNetworks* net = Require("rewarded video load");
    if (!net || !listener) return;
    net->Schedule(net->config().latencySeconds, [slot, listener]() -> Callback {
      AdNetworks* n = AdNetworks::Get();
      if (slot.codeId.empty()) return [listener] { listener->OnError(kBadSlot, "invalid slot"); };
      if (!n || !n->DrawFill()) return [listener] { listener->OnError(kNoAd, "no ad"); };
      auto ad = std::make_shared<RewardVideoAd>();
      return [listener, ad] {
        // Both calls share one callback, so the listener has the advert in hand before it hears
        // that it is cached.
        listener->OnRewardVideoAdLoad(ad);
        listener->OnRewardVideoCached();
      };
    });
  });
}

// Follows the same path as the rewarded load: slot check, fill, then the advert and the cached
// notice in one callback.
void AdNative::LoadFullScreenVideoAd(const AdSlot& slot, std::shared_ptr<IFullScreenVideoAdListener> listener) {
  RunOnAdMainLoop([slot, listener = std::move(listener)] {
    AdNetworks* net = Require("full-screen video load");
    if (!net || !listener) return;
    net->Schedule(net->config().latencySeconds, [slot, listener]() -> Callback {
      AdNetworks* n = AdNetworks::Get();
      if (slot.codeId.empty()) return [listener] { listener->OnError(kBadSlot, "invalid slot"); };
      if (!n || !n->DrawFill()) return [listener] { listener->OnError(kNoAd, "no ad"); };
      auto ad = std::make_shared<FullScreenVideoAd>();
      return [listener, ad] {
        listener->OnFullScreenVideoAdLoad(ad);
        listener->OnFullScreenVideoCached();
      };
    });
  });
}

// ---------------------------------------------------------------- videos

RewardVideoAd::RewardVideoAd() : download_(std::make_shared<DownloadState>()) {}

// Has to be called before showing, which captures the listener set at that moment.
void RewardVideoAd::SetRewardAdInteractionListener(std::shared_ptr<IRewardAdInteractionListener> listener) {
  interaction_ = std::move(listener);
}

void RewardVideoAd::SetDownloadListener(std::shared_ptr<IAppDownloadListener> listener) {
  // Stored in the shared download state, so a listener set while the advert is up still gets the
  // later reports.
  download_->listener = std::move(listener);
}

void RewardVideoAd::ShowRewardVideoAd() {
  if (shown_) return;
  // Set before the hop to the main loop, so two quick calls queue a single show. An advert object
  // can be shown once; another show needs another load.
  shown_ = true;
  // Captures the listener and the download instead of the advert, which its owner may drop while
  // the overlay is up.
  RunOnAdMainLoop([il = interaction_, download = download_] {
    AdNetworks* net = Require("rewarded video show");
    if (!net) return;
    AdOverlayOptions options;
    options.seconds = net->config().rewardedSeconds;
    options.closeAtStart = true;
    options.downloadArea = true;
    options.rewardAtEnd = true;
    AdOverlayEvents events;
    events.completed = [il] {
      if (!il) return;
      Raise([il] {
        // One callback keeps the order fixed: the video ends, then the reward is confirmed.
        // Closing before the end skips both.
        il->OnVideoComplete();
        il->OnRewardVerify(true, 1, "coins");
      });
    };
    events.closed = [il](bool) {
      if (il) Raise([il] { il->OnAdClose(); });
    };
    events.downloadTapped = [il, download] {
      if (il) Raise([il] { il->OnAdVideoBarClick(); });
      // Runs on the main loop and also without an interaction listener, so the download works
      // either way.
      download->Tap();
    };
    AdOverlay::Open(options, std::move(events));
    if (il) Raise([il] { il->OnAdShow(); });
  });
}

FullScreenVideoAd::FullScreenVideoAd() : download_(std::make_shared<DownloadState>()) {}

void FullScreenVideoAd::SetFullScreenVideoAdInteractionListener(
    std::shared_ptr<IFullScreenVideoAdInteractionListener> listener) {
  // Read at the time of showing, so a listener set afterwards has no effect on that show.
  interaction_ = std::move(listener);
}

void FullScreenVideoAd::SetDownloadListener(std::shared_ptr<IAppDownloadListener> listener) {
  download_->listener = std::move(listener);
}

void FullScreenVideoAd::ShowFullScreenVideoAd() {
  // The same single-use rule as for the rewarded video.
  if (shown_) return;
  shown_ = true;
  RunOnAdMainLoop([il = interaction_, download = download_] {
    AdNetworks* net = Require("full-screen video show");
    if (!net) return;
    AdOverlayOptions options;
    options.seconds = net->config().interstitialSeconds;
    options.closeAtStart = true;  // a full-screen video can be skipped
    options.downloadArea = true;
    AdOverlayEvents events;
    events.completed = [il] {
      if (il) Raise([il] { il->OnVideoComplete(); });
    };
    events.closed = [il](bool completed) {
      if (!il) return;
      Raise([il, completed] {
        // Closing at 2 of 5 seconds reports a skip and then the close; after the countdown only
        // the close is reported.
        if (!completed) il->OnSkippedVideo();
        il->OnAdClose();
      });
    };
    events.downloadTapped = [il, download] {
      if (il) Raise([il] { il->OnAdVideoBarClick(); });
      download->Tap();
    };
    AdOverlay::Open(options, std::move(events));
    if (il) Raise([il] { il->OnAdShow(); });
  });
}

// ---------------------------------------------------------------- express banner

struct ExpressAd::View {
  // Becomes null once the banner object is gone, which isShowing relies on.
  Ref<AdBanner> banner;
};

ExpressAd::ExpressAd(Vec2 expressSize) : expressSize_(expressSize), download_(std::make_shared<DownloadState>()) {}

void ExpressAd::SetDownloadListener(std::shared_ptr<IAppDownloadListener> listener) {
  download_->listener = std::move(listener);
}

// False before the first show, after DestroyExpressAd and when the banner has gone by other means.
bool ExpressAd::isShowing() const { return view_ && view_->banner; }

void NativeAdManager::ShowExpressBannerAd(const std::shared_ptr<Activity>& activity,
                                          const std::shared_ptr<ExpressAd>& ad,
                                          std::shared_ptr<IExpressAdInteractionListener> interaction,
                                          std::shared_ptr<IDislikeInteractionListener> dislike) {
  if (!ad) return;
  if (!activity) {
    Log::Error("pangle: no activity to show the banner in");
    return;
  }
  RunOnAdMainLoop([ad, interaction, dislike] {
    // A second show while the banner is up is ignored; after DestroyExpressAd the same advert can
    // be shown again.
    if (ad->isShowing()) return;
    // The express size is in dp, at most the screen's width.
    float density = Density();
    // On a screen 1080 wide (density 3) the default size of 1080 x 40 would be 3240 pixels wide;
    // it is capped at 1080, with a height of 120.
    float width = std::min(ad->expressSize_.x * density, static_cast<float>(Screen::width()));
    float height = ad->expressSize_.y * density;
    AdBannerEvents events;
    // Holds the download rather than the advert, so the banner does not keep the advert alive.
    events.clicked = [interaction, download = ad->download_] {
      if (interaction) Raise([interaction] { interaction->OnAdClicked(); });
      download->Tap();
    };
    events.dislikeSelected = [dislike](int index, const std::string& reason) {
      // The reason is copied into the callback, as the reference ends with this call. A choice
      // does not remove the banner; that takes DestroyExpressAd.
      if (dislike) Raise([dislike, index, reason] { dislike->OnSelected(index, reason); });
    };
    events.dislikeCancelled = [dislike] {
      if (dislike) Raise([dislike] { dislike->OnCancel(); });
    };
    ad->view_ = std::make_shared<ExpressAd::View>();
    // Only the height goes to the banner, which spans the screen anyway; the width is used in the
    // report below.
    ad->view_->banner = AdBanner::Open({height, true, true}, std::move(events));
    if (interaction)
      Raise([interaction, width, height] {
        interaction->OnAdShow();
        interaction->OnAdViewRenderSucc(width, height);
      });
  });
}

void NativeAdManager::DestroyExpressAd(const std::shared_ptr<ExpressAd>& ad) {
  if (!ad) return;
  RunOnAdMainLoop([ad] {
    if (ad->view_)
      if (AdBanner* b = ad->view_->banner.get()) b->Remove();
    // Makes isShowing false at once, without waiting for the banner object to be destroyed.
    ad->view_.reset();
  });
}

}  // namespace bistrova::pangle
