#pragma once
// Settings of the two ad network stand-ins: how they answer, how fast, and the account
// values (ad unit ids, slot codes) the controllers request with. The account values are
// the networks' test values unless a build sets its own; they are never written to a log.
#include <cstdint>
#include <string>

namespace bistrova {

// How loads are answered: every load fills, none does (no network), or a seeded draw.
enum class AdFill { Fill, NoFill, Flaky };

// The network a run is served by.
enum class AdNetworkChoice { AdMob, Pangle };

struct AdNetworkConfig {
  AdFill fill = AdFill::Fill;
  // Game seconds from a load request to its answer (initialisation takes half as long).
  float latencySeconds = 0.5f;
  // Share of flaky loads (and app downloads) that succeed.
  float flakySuccessRate = 0.5f;
  uint64_t seed = 1;
  // Selected once per run; BISTROVA_AD_NETWORK=pangle picks Pangle (see FromEnvironment).
  AdNetworkChoice network = AdNetworkChoice::AdMob;
  // How long a shown advert plays before it counts as watched.
  float rewardedSeconds = 5.0f;
  float interstitialSeconds = 3.0f;

  // AdMob account (Google's public test ids).
  std::string admobAppId = "ca-app-pub-3940256099942544~3347511713";
  std::string admobBannerUnit = "ca-app-pub-3940256099942544/6300978111";
  std::string admobInterstitialUnit = "ca-app-pub-3940256099942544/1033173712";
  std::string admobRewardedUnit = "ca-app-pub-3940256099942544/5224354917";
  // Pangle account (test slots).
  std::string pangleAppId = "pangle-test-app";
  std::string pangleBannerSlot = "pangle-test-express-banner";
  std::string pangleRewardedSlot = "pangle-test-rewarded-video";
  std::string pangleFullScreenSlot = "pangle-test-full-screen-video";

  // Defaults, with the network taken from BISTROVA_AD_NETWORK ("pangle", any case, selects
  // Pangle; anything else or unset AdMob). Read once, when a run builds its settings.
  static AdNetworkConfig FromEnvironment();
};

}  // namespace bistrova
