#pragma once
// Stand-in for the AdMob network's SDK: initialisation, the main-loop executor, banner,
// interstitial and rewarded adverts. Answers come after the configured latency and every
// event is raised on the ad worker thread (see ad_networks.h); subscribers that touch the
// game hand their work to the main loop.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace bistrova::admob {

// An event with any number of subscribers; subscribing and raising may happen on
// different threads.
template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;
  void operator+=(Handler handler) {
    std::lock_guard lock(mutex_);
    handlers_.push_back(std::move(handler));
  }
  void Raise(Args... args) const {
    std::vector<Handler> copy;
    {
      std::lock_guard lock(mutex_);
      copy = handlers_;
    }
    for (auto& h : copy)
      if (h) h(args...);
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Handler> handlers_;
};

struct InitializationStatus {
  bool ready = true;
};

class MobileAds {
 public:
  // Calls onComplete on the ad thread once the SDK is ready.
  static void Initialize(std::function<void(InitializationStatus)> onComplete);
};

// Runs an action on the engine's main loop at its next update.
class MobileAdsEventExecutor {
 public:
  static void ExecuteInUpdate(std::function<void()> action);
};

class AdRequest {
 public:
  class Builder {
   public:
    AdRequest Build() const { return {}; }
  };
};

struct AdError {
  int code = 0;
  std::string message;
};

struct Reward {
  std::string type;
  double amount = 0;
};

enum class AdSize { SmartBanner };
enum class AdPosition { Bottom };

class BannerView {
 public:
  BannerView(std::string adUnitId, AdSize size, AdPosition position);
  ~BannerView();
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  // Loads the banner; it shows as soon as it has loaded unless hidden.
  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  void Destroy();

  bool isVisible() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

// The events live with the advert's state, which the SDK keeps while answers are due, so
// an advert dropped by its owner still reports what it was asked for.
class InterstitialAd {
  struct State;
  std::shared_ptr<State> state_;

 public:
  explicit InterstitialAd(std::string adUnitId);
  ~InterstitialAd();
  InterstitialAd(const InterstitialAd&) = delete;
  InterstitialAd& operator=(const InterstitialAd&) = delete;

  AdEvent<>& OnAdLoaded;
  AdEvent<const AdError&>& OnAdFailedToLoad;
  AdEvent<>& OnAdClosed;

  void LoadAd(const AdRequest& request);
  bool IsLoaded() const;
  // Shows the advert if loaded; it can be closed once its countdown has ended.
  void Show();
  void Destroy();
};

class RewardedAd {
  struct State;
  std::shared_ptr<State> state_;

 public:
  explicit RewardedAd(std::string adUnitId);
  ~RewardedAd();
  RewardedAd(const RewardedAd&) = delete;
  RewardedAd& operator=(const RewardedAd&) = delete;

  AdEvent<>& OnAdLoaded;
  AdEvent<const AdError&>& OnAdFailedToLoad;
  AdEvent<const Reward&>& OnUserEarnedReward;
  AdEvent<>& OnAdClosed;

  void LoadAd(const AdRequest& request);
  bool IsLoaded() const;
  // Shows the advert if loaded: the reward is earned when its countdown ends; it can be
  // closed at any time.
  void Show();
};

}  // namespace bistrova::admob
