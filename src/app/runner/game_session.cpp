#include "app/runner/game_session.h"

#include "app/runner/progress_file_port.h"
#include "content/content.h"
#include "hud/progress_port.h"
#include "platform/ads/ad_networks.h"
#include "platform/application.h"
#include "platform/comfort.h"
#include "platform/files.h"
#include "platform/scene.h"

namespace bistrova {

GameSession::GameSession(const SessionOptions& options) : options_(options) {
  Application::SetPersistentDataPath(options.dataDir);
  Application::SetLocaleOverride(options.locale);
  files::EnsureDir(options.dataDir);
  // Temporaries of a write that a kill interrupted.
  files::CleanStaleTemps(options.dataDir);
  files::CleanStaleTemps(options.dataDir / "game_SaveData");
  content::ResetProcessState();
  EngineConfig config;
  config.seed = options.seed;
  config.screenWidth = options.screenWidth;
  config.screenHeight = options.screenHeight;
  config.asyncLoadSeconds = options.asyncLoadSeconds;
  engine_ = std::make_unique<Engine>(config);
  // The banner gets a strip of its own: the game is laid out above it, shown or not.
  engine_->SetBannerStripReserved(true);
  if (Comfort* comfort = engine_->GetModule<Comfort>()) {
    comfort->SetSystemAsksReducedMotion(options.systemAsksReducedMotion);
    comfort->SetReducedMotion(options.systemAsksReducedMotion);
  }
  AdNetworkConfig ads = AdNetworkConfig::FromEnvironment();
  ads.fill = options.ads == AdMode::NoFill  ? AdFill::NoFill
             : options.ads == AdMode::Flaky ? AdFill::Flaky
                                            : AdFill::Fill;
  ads.seed = options.seed;
  if (options.adNetwork) ads.network = *options.adNetwork;
  AdNetworks::Install(*engine_, std::move(ads));
  content::RegisterContent(*engine_);
  ProgressPort::Install(progress_file::DesktopPort(
      options.dataDir, options.progressFolder ? *options.progressFolder : progress_file::DownloadsFolder()));
  if (options.loadFirstScene) {
    engine_->scenes().LoadScene(0);
    // The first scene is built by the first frame's end; build it now so the session
    // starts on it.
    engine_->Step(0.0f);
  }
}

GameSession::~GameSession() {
  engine_.reset();
  ProgressPort::Install(nullptr);
  content::ResetProcessState();
}

void GameSession::Step(float dt) { engine_->Step(dt); }
void GameSession::RunFor(float seconds, float dt) { engine_->RunFor(seconds, dt); }
bool GameSession::RunUntil(const std::function<bool()>& pred, float maxSeconds, float dt) {
  return engine_->RunUntil(pred, maxSeconds, dt);
}
void GameSession::Quit() { engine_->Quit(); }

}  // namespace bistrova
