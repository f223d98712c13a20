/*
 * Holds the state of three ad kinds and declares the callbacks that change it. For the rewarded
 * and full-screen kinds a non-null shared pointer is all that "loaded" means, so filling or
 * resetting a field is what callers see through the two query methods. A load starts from the
 * public methods. The nested listeners refer back to the controller, and the private
 * OnRewardVideoLoaded, OnFullScreenVideoLoaded and OnBannersLoaded take what arrived. Many
 * listener callbacks have empty bodies; the ones declared without a body here are where an SDK
 * event has an effect.
 */
#pragma once
// The Pangle network's controller: express banner, rewarded video and full-screen video.
//
// The nested listeners receive the SDK's callbacks on the ad thread and hand each one to
// the main loop before the controller acts on it.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/pangle.h"
#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace bistrova {

class PangolinController : public Behaviour {
 public:
  // One slot for the whole program, so it can name one controller at a time.
  static Ref<PangolinController> _pangolinController;
  std::shared_ptr<pangle::FullScreenVideoAd> fullScreenVideoAd;
  std::string rewardedAdType;
  // The size is part of the type: valid indexes are 0 to 2, and a fourth button means changing
  // this line.
  std::array<Ref<GameObject>, 3> allAdButton;

  void Awake() override;
  void Start() override;
  void OnDisable() override;

  // The SDK's ad-loading object, created on first use; every read asks for the SDK's
  // permissions if necessary.
  pangle::AdNative& AdNative();
  void AllAdButton();
  void LoadExpressBannerAd();
  void LoadRewardVideoAd();
  void LoadFullScreenVideoAd();
  void DisposeBanner();
  void ShowRewardedAd();
  void ShowFullScreenVideoAd();
  void ShowExpressBannerAd();
  void HandleShowResult();
  std::shared_ptr<pangle::Activity> GetActivity();
  // Tests only that an ad is held; it does not ask the SDK whether that ad can still be shown.
  bool InterstitialIsLoaded() const { return fullScreenVideoAd != nullptr; }
  bool isRewardedADLoaded() const { return rewardAd != nullptr; }
  // Shows the held rewarded video without touching the audio.
  void ShowRewardAd();
  // Goes through the whole closed-ad handler instead of resetting rewardAd directly, so whatever a
  // close does also happens on a dispose.
  void DisposeReward() { HandleRewardedAdClosed(); }
  // Gives up this controller's share; the ad itself lives on while another shared_ptr holds it.
  // InterstitialIsLoaded() is false from here on.
  void DisposeVideo() { fullScreenVideoAd.reset(); }

  // Read by tests and the autoplay bot.
  const pangle::ExpressAd* expressBanner() const { return mExpressBannerAd.get(); }
  bool retrying() const { return static_cast<bool>(retry_); }

  class ExpressAdListener : public pangle::IExpressAdListener {
   public:
    // In the initialiser, the name before the parentheses is the field and the one inside is the
    // parameter. The other listeners rely on the same rule.
    ExpressAdListener(PangolinController* pangolin, int type) : pangolin(pangolin), type(type) {}
    void OnError(int code, const std::string& message) override;
    void OnExpressAdLoad(const std::vector<std::shared_ptr<pangle::ExpressAd>>& ads) override;
    Ref<PangolinController> pangolin;
    int type;
  };

  // All five callbacks are empty, so a click, a close or a render failure of the banner changes
  // nothing through this listener.
  class ExpressAdInteractionListener : public pangle::IExpressAdInteractionListener {
   public:
    ExpressAdInteractionListener(PangolinController* pangolin, int type) : pangolin(pangolin), type(type) {}
    void OnAdClicked() override {}
    void OnAdShow() override {}
    void OnAdViewRenderError(int, const std::string&) override {}
    void OnAdViewRenderSucc(float, float) override {}
    void OnAdClose() override {}
    Ref<PangolinController> pangolin;
    int type;
  };

  // Of the three outcomes of the dislike dialog only a chosen reason is acted on; cancelling or
  // refusing changes nothing here.
  class ExpressAdDislikeCallback : public pangle::IDislikeInteractionListener {
   public:
    ExpressAdDislikeCallback(PangolinController* pangolin, int type) : pangolin(pangolin), type(type) {}
    void OnCancel() override {}
    void OnRefuse() override {}
    void OnSelected(int index, const std::string& reason) override;
    Ref<PangolinController> pangolin;
    int type;
  };

  // Acts on the plain load and on errors. An ad that comes through the express callback is not
  // kept, and the cached event is ignored, so readiness counts from the load.
  class RewardVideoAdListener : public pangle::IRewardVideoAdListener {
   public:
    explicit RewardVideoAdListener(PangolinController* pangolin) : pangolin(pangolin) {}
    void OnError(int code, const std::string& message) override;
    void OnRewardVideoAdLoad(const std::shared_ptr<pangle::RewardVideoAd>& ad) override;
    void OnExpressRewardVideoAdLoad(const std::shared_ptr<pangle::RewardVideoAd>&) override {}
    void OnRewardVideoCached() override {}
    Ref<PangolinController> pangolin;
  };

  // Completion and close arrive as separate events, and both are acted on.
  class RewardAdInteractionListener : public pangle::IRewardAdInteractionListener {
   public:
    explicit RewardAdInteractionListener(PangolinController* pangolin) : pangolin(pangolin) {}
    void OnAdShow() override {}
    void OnAdVideoBarClick() override {}
    void OnAdClose() override;
    void OnVideoComplete() override;
    void OnVideoError() override {}
    void OnRewardVerify(bool, int, const std::string&) override {}
    Ref<PangolinController> pangolin;
  };

  class FullScreenVideoAdListener : public pangle::IFullScreenVideoAdListener {
   public:
    explicit FullScreenVideoAdListener(PangolinController* pangolin) : pangolin(pangolin) {}
    void OnError(int, const std::string&) override {}
    void OnFullScreenVideoAdLoad(const std::shared_ptr<pangle::FullScreenVideoAd>& ad) override;
    void OnExpressFullScreenVideoAdLoad(const std::shared_ptr<pangle::FullScreenVideoAd>&) override {}
    void OnFullScreenVideoCached() override {}
    Ref<PangolinController> pangolin;
  };

  // Skipping or finishing the video does nothing by itself; the follow-up waits for the close.
  class FullScreenAdInteractionListener : public pangle::IFullScreenVideoAdInteractionListener {
   public:
    explicit FullScreenAdInteractionListener(PangolinController* pangolin) : pangolin(pangolin) {}
    void OnAdShow() override {}
    void OnAdVideoBarClick() override {}
    void OnAdClose() override;
    void OnVideoComplete() override {}
    void OnSkippedVideo() override {}
    void OnVideoError() override {}
    Ref<PangolinController> pangolin;
  };

  // Progress of an advertised app's download, reported in the debug log.
  class AppDownloadListener : public pangle::IAppDownloadListener {
   public:
    explicit AppDownloadListener(PangolinController* pangolin) : pangolin(pangolin) {}
    void OnIdle() override {}
    void OnDownloadActive(int64_t totalBytes, int64_t currBytes, const std::string& fileName,
                          const std::string& appName) override;
    void OnDownloadPaused(int64_t totalBytes, int64_t currBytes, const std::string& fileName,
                          const std::string& appName) override;
    void OnDownloadFailed(int64_t totalBytes, int64_t currBytes, const std::string& fileName,
                          const std::string& appName) override;
    void OnDownloadFinished(int64_t totalBytes, const std::string& fileName, const std::string& appName) override;
    void OnInstalled(const std::string& fileName, const std::string& appName) override;
    Ref<PangolinController> pangolin;
  };

 private:
  Routine RewardIsLoad();
  void LoadAd();
  void HasAd();
  void HandleRewardedAdClosed();
  void HandleInterstitialAdClosed();
  void HandleLoaded();
  void HandleFailedToLoad();
  // The steps of the listeners, on the main loop.
  void OnRewardVideoLoaded(std::shared_ptr<pangle::RewardVideoAd> ad);
  // Taken by value, so this step holds its own share of the ad.
  void OnFullScreenVideoLoaded(std::shared_ptr<pangle::FullScreenVideoAd> ad);
  void OnBannersLoaded(const std::vector<std::shared_ptr<pangle::ExpressAd>>& ads, int type);

  // Private, unlike fullScreenVideoAd: outside code can ask isRewardedADLoaded() but cannot
  // replace the ad.
  std::shared_ptr<pangle::RewardVideoAd> rewardAd;
  std::shared_ptr<pangle::AdNative> adNative;
  std::shared_ptr<pangle::Activity> activity;
  // expressBanner() hands this out as a plain pointer, which is good only while some shared_ptr
  // still holds the banner.
  std::shared_ptr<pangle::ExpressAd> mExpressBannerAd;
  Ref<GameObject> canvasGameObject;
  // retrying() is answered from this id alone.
  RoutineId retry_;
};

}  // namespace bistrova
