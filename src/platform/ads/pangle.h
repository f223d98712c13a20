/*
 * Carries an advert from request to screen through a chain of calls and listeners. A slot filled
 * by AdSlot::Builder goes with a load listener to an AdNative obtained from Sdk; the load methods
 * return nothing, so the ad object, or an error, arrives through that listener. The receiver can
 * then attach its listeners to the ad and show it. Videos have their own show methods, while
 * express ads go through NativeAdManager, together with the activity and the interaction and
 * dislike listeners.
 */
#pragma once
// Stand-in for the Pangle network's SDK: the ad-loading object, ad slots, express banners,
// rewarded and full-screen videos reporting to listener objects, the native-ad manager
// that shows and destroys express banners, and app downloads promoted by the adverts.
// Every listener callback runs on the ad worker thread (see ad_networks.h).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/math.h"

namespace bistrova::pangle {

enum class AdOrientation { Vertical = 0, Horizontal = 1 };

// The optional fields tell "not set" apart from a zero or empty value. The plain ones do not, so
// an image size of 0 x 0 may simply mean that SetImageAcceptedSize was not called.
struct AdSlot {
  std::string codeId;
  std::optional<Vec2> expressViewAcceptedSize;  // width x height
  bool supportDeepLink = false;
  int imageWidth = 0, imageHeight = 0;
  std::optional<int> adCount;
  std::optional<std::string> userId;
  std::optional<std::string> mediaExtra;
  AdOrientation orientation = AdOrientation::Vertical;

  // Only declared here because Builder holds an AdSlot by value, which needs the finished struct.
  class Builder;
};

// The setters return the same builder, so calls can be chained in whatever order suits; calling
// one twice keeps the last value.
class AdSlot::Builder {
 public:
  Builder& SetCodeId(std::string code) {
    slot_.codeId = std::move(code);
    return *this;
  }
  Builder& SetExpressViewAcceptedSize(float width, float height) {
    slot_.expressViewAcceptedSize = Vec2{width, height};
    return *this;
  }
  Builder& SetSupportDeepLink(bool support) {
    slot_.supportDeepLink = support;
    return *this;
  }
  Builder& SetImageAcceptedSize(int width, int height) {
    slot_.imageWidth = width;
    slot_.imageHeight = height;
    return *this;
  }
  // An explicit 0 is stored as a value, which differs from leaving adCount empty.
  Builder& SetAdCount(int count) {
    slot_.adCount = count;
    return *this;
  }
  Builder& SetUserID(std::string id) {
    slot_.userId = std::move(id);
    return *this;
  }
  Builder& SetMediaExtra(std::string extra) {
    slot_.mediaExtra = std::move(extra);
    return *this;
  }
  Builder& SetOrientation(AdOrientation orientation) {
    slot_.orientation = orientation;
    return *this;
  }
  // Returns a copy, so one builder can make several slots: changing the code after one Build
  // leaves the slot already built as it was.
  AdSlot Build() const { return slot_; }

 private:
  AdSlot slot_;
};

// --- listener interfaces (the SDK keeps the objects it is given while it may call them)

class IAppDownloadListener {
 public:
  virtual ~IAppDownloadListener() = default;
  virtual void OnIdle() = 0;
  // Byte counts are 64-bit because a signed 32-bit count stops at 2147483647, just under 2 GiB.
  virtual void OnDownloadActive(int64_t totalBytes, int64_t currBytes, const std::string& fileName,
                                const std::string& appName) = 0;
  virtual void OnDownloadPaused(int64_t totalBytes, int64_t currBytes, const std::string& fileName,
                                const std::string& appName) = 0;
  virtual void OnDownloadFailed(int64_t totalBytes, int64_t currBytes, const std::string& fileName,
                                const std::string& appName) = 0;
  virtual void OnDownloadFinished(int64_t totalBytes, const std::string& fileName, const std::string& appName) = 0;
  virtual void OnInstalled(const std::string& fileName, const std::string& appName) = 0;
};

// Bare names are enough for the listeners below, which mention the ads only inside shared_ptr. The
// ad classes in turn take listeners, so one side has to be declared ahead of the other.
class ExpressAd;
class RewardVideoAd;
class FullScreenVideoAd;

class IExpressAdListener {
 public:
  virtual ~IExpressAdListener() = default;
  virtual void OnError(int code, const std::string& message) = 0;
  // The vector is passed by reference, so a listener that wants to keep an ad after this call must
  // copy its shared_ptr.
  virtual void OnExpressAdLoad(const std::vector<std::shared_ptr<ExpressAd>>& ads) = 0;
};

class IExpressAdInteractionListener {
 public:
  virtual ~IExpressAdInteractionListener() = default;
  virtual void OnAdClicked() = 0;
  virtual void OnAdShow() = 0;
  virtual void OnAdViewRenderError(int code, const std::string& message) = 0;
  virtual void OnAdViewRenderSucc(float width, float height) = 0;
  virtual void OnAdClose() = 0;
};

class IDislikeInteractionListener {
 public:
  virtual ~IDislikeInteractionListener() = default;
  virtual void OnCancel() = 0;
  virtual void OnRefuse() = 0;
  virtual void OnSelected(int index, const std::string& reason) = 0;
};

class IRewardVideoAdListener {
 public:
  virtual ~IRewardVideoAdListener() = default;
  virtual void OnError(int code, const std::string& message) = 0;
  virtual void OnRewardVideoAdLoad(const std::shared_ptr<RewardVideoAd>& ad) = 0;
  // Delivers the same type as OnRewardVideoAdLoad, so an implementation can handle both in one
  // place.
  virtual void OnExpressRewardVideoAdLoad(const std::shared_ptr<RewardVideoAd>& ad) = 0;
  virtual void OnRewardVideoCached() = 0;
};

class IRewardAdInteractionListener {
 public:
  virtual ~IRewardAdInteractionListener() = default;
  virtual void OnAdShow() = 0;
  virtual void OnAdVideoBarClick() = 0;
  virtual void OnAdClose() = 0;
  virtual void OnVideoComplete() = 0;
  virtual void OnVideoError() = 0;
  // The outcome is in rewardVerify, so code that grants something must test the flag and not rely
  // on the call having come.
  virtual void OnRewardVerify(bool rewardVerify, int rewardAmount, const std::string& rewardName) = 0;
};

class IFullScreenVideoAdListener {
 public:
  virtual ~IFullScreenVideoAdListener() = default;
  virtual void OnError(int code, const std::string& message) = 0;
  virtual void OnFullScreenVideoAdLoad(const std::shared_ptr<FullScreenVideoAd>& ad) = 0;
  virtual void OnExpressFullScreenVideoAdLoad(const std::shared_ptr<FullScreenVideoAd>& ad) = 0;
  virtual void OnFullScreenVideoCached() = 0;
};

class IFullScreenVideoAdInteractionListener {
 public:
  virtual ~IFullScreenVideoAdInteractionListener() = default;
  virtual void OnAdShow() = 0;
  virtual void OnAdVideoBarClick() = 0;
  virtual void OnAdClose() = 0;
  virtual void OnVideoComplete() = 0;
  // Separate from OnVideoComplete, so a listener can tell a skipped video from a finished one. The
  // rewarded listener has no counterpart.
  virtual void OnSkippedVideo() = 0;
  virtual void OnVideoError() = 0;
};

// --- the app's Android activity, which banners are shown in
struct Activity {};
class AndroidPlayer {
 public:
  static std::shared_ptr<Activity> currentActivity();
};

class AdNative {
 public:
  void LoadExpressBannerAd(const AdSlot& slot, std::shared_ptr<IExpressAdListener> listener);
  void LoadRewardVideoAd(const AdSlot& slot, std::shared_ptr<IRewardVideoAdListener> listener);
  void LoadFullScreenVideoAd(const AdSlot& slot, std::shared_ptr<IFullScreenVideoAdListener> listener);
};

class Sdk {
 public:
  static std::shared_ptr<AdNative> CreateAdNative();
  static void RequestPermissionIfNecessary();
};

// Can stay incomplete here: shared_ptr picks its deleter when it is given the object, so the ad
// classes can hold and release one without seeing its definition.
struct DownloadState;

class RewardVideoAd {
 public:
  RewardVideoAd();
  void SetRewardAdInteractionListener(std::shared_ptr<IRewardAdInteractionListener> listener);
  void SetDownloadListener(std::shared_ptr<IAppDownloadListener> listener);
  // Plays the video once; later calls do nothing.
  void ShowRewardVideoAd();

 private:
  std::shared_ptr<IRewardAdInteractionListener> interaction_;
  std::shared_ptr<DownloadState> download_;
  // Belongs to the object, so another showing takes another ad object.
  bool shown_ = false;
};

class FullScreenVideoAd {
 public:
  FullScreenVideoAd();
  void SetFullScreenVideoAdInteractionListener(std::shared_ptr<IFullScreenVideoAdInteractionListener> listener);
  void SetDownloadListener(std::shared_ptr<IAppDownloadListener> listener);
  // Plays the video once (it can be skipped); later calls do nothing.
  void ShowFullScreenVideoAd();

 private:
  std::shared_ptr<IFullScreenVideoAdInteractionListener> interaction_;
  std::shared_ptr<DownloadState> download_;
  bool shown_ = false;
};

class ExpressAd {
 public:
  explicit ExpressAd(Vec2 expressSize);
  // In milliseconds, so 30 seconds is 30000; until this is called the interval reads 0.
  void SetSlideIntervalTime(int milliseconds) { slideIntervalMs_ = milliseconds; }
  int slideIntervalTime() const { return slideIntervalMs_; }
  void SetDownloadListener(std::shared_ptr<IAppDownloadListener> listener);
  // On screen through the native-ad manager.
  bool isShowing() const;

 private:
  // Gives the manager access to view_, which outside code cannot reach directly.
  friend class NativeAdManager;
  Vec2 expressSize_;
  int slideIntervalMs_ = 0;
  std::shared_ptr<DownloadState> download_;
  struct View;
  std::shared_ptr<View> view_;
};

class NativeAdManager {
 public:
  static void ShowExpressBannerAd(const std::shared_ptr<Activity>& activity, const std::shared_ptr<ExpressAd>& ad,
                                  std::shared_ptr<IExpressAdInteractionListener> interaction,
                                  std::shared_ptr<IDislikeInteractionListener> dislike);
  static void DestroyExpressAd(const std::shared_ptr<ExpressAd>& ad);
};

}  // namespace bistrova::pangle
