// The network stand-ins themselves: answers on the worker thread, hand-over to the main
// loop, the fill settings and a clean stop.
#include <atomic>

#include "ad_world.h"
#include "platform/ads/admob.h"
#include "platform/ads/pangle.h"

namespace bistrova::ad_testing {
namespace {

constexpr float kFrame = AdWorld::kFrame;

// Notes the thread of each answer. The express callback stays empty, so a successful load leaves
// two entries: one for the load and one for the cached video.
struct ThreadRecorder : pangle::IRewardVideoAdListener {
  std::vector<std::thread::id> threads;
  void OnError(int, const std::string&) override { threads.push_back(std::this_thread::get_id()); }
  void OnRewardVideoAdLoad(const std::shared_ptr<pangle::RewardVideoAd>&) override {
    threads.push_back(std::this_thread::get_id());
  }
  void OnExpressRewardVideoAdLoad(const std::shared_ptr<pangle::RewardVideoAd>&) override {}
  void OnRewardVideoCached() override { threads.push_back(std::this_thread::get_id()); }
};

TEST(AdNetworks, CallbacksRunOnTheWorkerThreadAndHandOverToTheMainLoop) {
  Engine engine;
  AdNetworks& net = AdNetworks::Install(engine, {});
  const std::thread::id main = std::this_thread::get_id();
  ASSERT_EQ(net.mainThreadId(), main);
  ASSERT_NE(net.workerThreadId(), main);

  std::vector<std::thread::id> sdk, handed;
  admob::MobileAds::Initialize([&](admob::InitializationStatus) {
    sdk.push_back(std::this_thread::get_id());
    // Runs on the worker and only queues the inner call, which the main loop makes later; hence
    // the separate list.
    admob::MobileAdsEventExecutor::ExecuteInUpdate([&] { handed.push_back(std::this_thread::get_id()); });
  });
  admob::RewardedAd rewarded("unit");
  rewarded.OnAdLoaded += [&] { sdk.push_back(std::this_thread::get_id()); };
  rewarded.LoadAd(admob::AdRequest::Builder().Build());
  auto listener = std::make_shared<ThreadRecorder>();
  pangle::Sdk::CreateAdNative()->LoadRewardVideoAd(pangle::AdSlot::Builder().SetCodeId("slot").Build(), listener);

  // The answers fall due between 0.2 and 0.6 seconds: nothing may have arrived after the first
  // run, everything after the second.
  engine.RunFor(0.2f, kFrame);
  EXPECT_TRUE(sdk.empty());
  EXPECT_TRUE(listener->threads.empty());
  engine.RunFor(0.4f, kFrame);
  ASSERT_EQ(sdk.size(), 2u);
  ASSERT_EQ(listener->threads.size(), 2u);
  for (auto id : sdk) EXPECT_EQ(id, net.workerThreadId());
  for (auto id : listener->threads) EXPECT_EQ(id, net.workerThreadId());
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_EQ(handed[0], main);
  EXPECT_TRUE(rewarded.IsLoaded());
}

// Which of twenty loads, answered together, fill.
std::string FillPattern(AdFill fill, uint64_t seed) {
  Engine engine;
  AdNetworkConfig config;
  config.fill = fill;
  config.seed = seed;
  // The loads are requested at one moment and fall due together at 2 s, between the checks at 1.9
  // and 2.1.
  config.latencySeconds = 2.0f;
  AdNetworks::Install(engine, config);
  std::vector<std::unique_ptr<admob::RewardedAd>> ads;
  // A '?' marks a load not answered yet. The handlers share ownership of the string, and each
  // writes just its own position.
  auto pattern = std::make_shared<std::string>(20, '?');
  for (int i = 0; i < 20; ++i) {
    ads.push_back(std::make_unique<admob::RewardedAd>("unit"));
    ads.back()->OnAdLoaded += [pattern, i] { (*pattern)[i] = 'F'; };
    ads.back()->OnAdFailedToLoad += [pattern, i](const admob::AdError&) { (*pattern)[i] = '-'; };
    ads.back()->LoadAd(admob::AdRequest::Builder().Build());
  }
  engine.RunFor(1.9f, kFrame);
  // This text holds neither 'F' nor '-', so an early answer fails the caller's checks.
  if (*pattern != std::string(20, '?')) return "answered early";
  engine.RunFor(0.2f, kFrame);
  return *pattern;
}

TEST(AdNetworks, FillIsASettingAndFlakyAnswersRepeatForASeed) {
  EXPECT_EQ(FillPattern(AdFill::Fill, 1), std::string(20, 'F'));
  EXPECT_EQ(FillPattern(AdFill::NoFill, 1), std::string(20, '-'));
  std::string flaky = FillPattern(AdFill::Flaky, 7);
  EXPECT_EQ(FillPattern(AdFill::Flaky, 7), flaky);
  EXPECT_NE(flaky.find('F'), std::string::npos);
  EXPECT_NE(flaky.find('-'), std::string::npos);
  // Both seeds are fixed, so the outcome does not vary from run to run, but a change in how
  // answers are drawn may call for another pair.
  EXPECT_NE(FillPattern(AdFill::Flaky, 8), flaky);
}

TEST(AdNetworks, AFailingCallbackIsLoggedAndTheOthersStillRun) {
  LogCapture log;
  // A global setting, turned back on in the last line. The checks between are EXPECTs, which go on
  // after a failure; an ASSERT would return with it still off.
  Log::SetStderr(false);
  Engine engine;
  AdNetworks& net = AdNetworks::Install(engine, {});
  int after = 0;
  net.Raise([] { throw std::runtime_error("listener broke"); });
  // Queued behind the throwing call. The count goes up on the main loop, so a plain int will do,
  // and one step covers both hand-overs.
  net.Raise([&] { net.PostToMainLoop([&] { ++after; }); });
  engine.Step(kFrame);
  EXPECT_EQ(after, 1);
  EXPECT_TRUE(log.ContainsError("listener broke"));
  Log::SetStderr(true);
}

// Answers still due, an advert on the screen and a worker in the middle of its queue: the
// engine still goes down at once, and nothing of its runs afterwards.
TEST(AdNetworks, StopsCleanlyWithTheEngine) {
  // The lambdas own the counter jointly, so it outlives the world; it is atomic because they would
  // run on the worker.
  auto calls = std::make_shared<std::atomic<int>>(0);
  {
    AdWorld world;
    world.EnterGame();
    world.Run(1.0f);
    world.PressReward(1);
    ASSERT_NE(AdWorld::Overlay(), nullptr);
    for (int i = 0; i < 100; ++i) world.networks().Raise([calls] { ++*calls; });
    // Declared after the world, so it is destroyed first, with its answer still due. Its 1000
    // would stand out from the 100 raised calls in a wrong count.
    admob::RewardedAd pending("unit");
    pending.OnAdLoaded += [calls] { *calls += 1000; };
    pending.LoadAd(admob::AdRequest::Builder().Build());
  }
  EXPECT_EQ(*calls, 0);
}

}  // namespace
}  // namespace bistrova::ad_testing
