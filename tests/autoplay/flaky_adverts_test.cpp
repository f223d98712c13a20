// Thirty orders played by the bot while the ad networks answer only half of their loads:
// the rewarded adverts the bot asks for at every third settlement still come, each one
// pays exactly once, and the interstitial keeps coming after the cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "ads/ad_links.h"
#include "app/runner/autoplay.h"
#include "support/boot_support.h"
#include "platform/ads/ad_networks.h"
#include "platform/log.h"

namespace bistrova::testing_support {
namespace {

struct Network {
  const char* name;
  AdNetworkChoice choice;
  const char* interstitialLine;  // the façade's line for an interstitial request
};

class FlakyAdverts : public BootTest, public ::testing::WithParamInterface<Network> {};

TEST_P(FlakyAdverts, RewardedAdvertsKeepComingAndEachPaysOnce) {
  constexpr int kOrders = 30;
  const Network& net = GetParam();
  int wantedAll = 0, shownAll = 0, interstitialsAsked = 0, interstitialsShown = 0;
  for (const uint64_t seed : {11u, 12u, 13u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    LogCapture log;
    SessionOptions options = Options();
    options.seed = seed;
    options.ads = AdMode::Flaky;
    Boot(options, [&](Engine& e) {
      AdNetworkConfig config = AdNetworks::Get()->config();
      config.network = net.choice;
      AdNetworks::Install(e, config);
    });
    // Count every payment on its way to the HUD.
    std::map<std::string, int> paid;
    AdLinks& links = AdLinks::Current();
    auto pay = links.payReward;
    links.payReward = [&paid, pay](const std::string& tag) {
      ++paid[tag];
      pay(tag);
    };

    AutoplayOptions bot;
    bot.orders = kOrders;
    bot.seed = seed;
    bot.report = [](const std::string&) {};
    Autoplay player(bot);
    while (!player.done() && !player.stuck() && engine().time() < 3000) {
      player.Tick(engine());
      session().Step();
    }
    session().Quit();
    AdLinks::Reset();
    ASSERT_TRUE(player.done()) << player.stuckStep();

    int wanted = 0, shown = 0;
    for (const AutoplayOrder& o : player.orders()) {
      if (o.number % bot.rewardEvery == 0) ++wanted;
      if (o.rewarded) ++shown;
    }
    // Every advert watched to the end pays its settlement once, three times over.
    const std::map<std::string, int> expected =
        shown > 0 ? std::map<std::string, int>{{"Settle", shown}} : std::map<std::string, int>{};
    EXPECT_EQ(paid, expected);
    for (const AutoplayOrder& o : player.orders())
      if (o.rewarded) {
        EXPECT_EQ(o.paid % 3, 0) << "order " << o.number;
      }
    int asked = log.Count(net.interstitialLine);
    int seen = 0;
    for (const LogCapture::Line& l : log.lines())
      if (l.text.find("autoplay: watching an advert") == 0 && l.text.find("stage three") != std::string::npos) ++seen;
    std::printf("[ %s seed %llu ] rewarded shown %d of %d wanted; interstitials shown %d of %d asked\n", net.name,
                static_cast<unsigned long long>(seed), shown, wanted, seen, asked);
    wantedAll += wanted;
    shownAll += shown;
    interstitialsAsked += asked;
    interstitialsShown += seen;
    EXPECT_EQ(engine().callbackErrors(), 0);
  }
  std::printf("[ %s ] rewarded shown %d of %d; interstitials shown %d of %d\n", net.name, shownAll, wantedAll,
              interstitialsShown, interstitialsAsked);
  // Half the loads fill, and a failed one is tried again: most of the adverts the bot
  // asks for are there when it asks.
  EXPECT_GE(shownAll * 10, wantedAll * 7);
  EXPECT_GE(interstitialsShown * 2, interstitialsAsked);
}

INSTANTIATE_TEST_SUITE_P(Networks, FlakyAdverts,
                         ::testing::Values(Network{"AdMob", AdNetworkChoice::AdMob, "谷歌插页广告"},
                                           Network{"Pangle", AdNetworkChoice::Pangle, "穿山甲插页广告"}),
                         CaseName{});

}  // namespace
}  // namespace bistrova::testing_support
