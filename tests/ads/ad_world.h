#pragma once
// A small world for the ad controllers: the "AD" root in scene 0 and, in scene 1 "Game",
// a "MenuUI" with the three reward buttons (each a Button with an "AdLoad" spinner) bound
// to the façade with their reward tags, as the HUD binds them. The reward payer and the
// audio players are recorders plugged into AdLinks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads/ad_facade.h"
#include "ads/ad_links.h"
#include "ads/ad_manager.h"
#include "ads/pangolin_controller.h"
#include "content/ads/ad_root.h"
#include "platform/ads/ad_networks.h"
#include "platform/ads/ad_overlay.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"

namespace bistrova::ad_testing {

// Test names from the cases' own names.
struct CaseName {
  template <class P>
  std::string operator()(const ::testing::TestParamInfo<P>& param) const {
    return std::string(param.param.name);
  }
};

struct Paid {
  std::string tag;
  std::thread::id thread;
};

struct ButtonCase {
  const char* path;  // under "MenuUI"
  const char* tag;
  Vec2 at;  // canvas units from the screen centre
};
inline const ButtonCase kButtons[3] = {
    {"Shop/Plane/GameObject/Btn/AdBtn", "Shop", {-300, 400}},
    {"Settle/RewardBtn", "Settle", {0, 0}},
    {"AdPanel/AdBtn", "AdBtn", {300, -400}},
};

inline void BuildGameScene() {
  GameObject* ui = GameObject::Create("MenuUI");
  ui->rect();
  ui->AddComponent<Canvas>();
  for (const ButtonCase& b : kButtons) {
    // Intermediate objects of the path, then the button itself.
    std::string path = b.path;
    GameObject* parent = ui;
    size_t start = 0;
    for (size_t slash; (slash = path.find('/', start)) != std::string::npos; start = slash + 1) {
      std::string name = path.substr(start, slash - start);
      GameObject* next = parent->FindChild(name);
      if (!next) {
        next = GameObject::Create(name, parent);
        next->rect().sizeDelta = {0, 0};
      }
      parent = next;
    }
    GameObject* button = GameObject::Create(path.substr(start), parent);
    button->rect().sizeDelta = {200, 120};
    button->SetLocalPosition({b.at.x, b.at.y, 0});
    button->AddComponent<Image>();
    std::string tag = b.tag;
    button->AddComponent<Button>()->onClick.AddListener([tag] {
      if (Middleware* m = Middleware::adInhere.get()) m->ShowRewardAd(tag);
    });
    GameObject* spinner = GameObject::Create("AdLoad", button);
    spinner->rect().sizeDelta = {60, 60};
    spinner->AddComponent<Image>()->raycastTarget = false;
    spinner->AddComponent<AdLoad>();
  }
}

class AdWorld {
 public:
  explicit AdWorld(AdNetworkConfig config = {}) {
    Log::SetStderr(false);
    engine_ = std::make_unique<Engine>();
    networks_ = &AdNetworks::Install(*engine_, std::move(config));
    engine_->scenes().Register("Loading", 0, [] { content::BuildAdRoot(); });
    engine_->scenes().Register("Game", 1, BuildGameScene);
    AdLinks& links = AdLinks::Current();
    links.payReward = [this](const std::string& tag) { paid.push_back({tag, std::this_thread::get_id()}); };
    links.stopAudio = [this] { ++audioStops; };
    links.restoreMusic = [this] { ++musicRestores; };
    engine_->scenes().LoadScene(0);
    engine_->Step(0);
  }
  ~AdWorld() {
    engine_.reset();
    AdLinks::Reset();
    Log::SetStderr(true);
  }

  Engine& engine() { return *engine_; }
  AdNetworks& networks() { return *networks_; }
  double now() const { return engine_->time(); }

  // Loads "Game" and, as the HUD does on its first frame, wires the chosen network's buttons.
  void EnterGame() {
    engine_->scenes().LoadScene(1);
    engine_->Step(kFrame);
    if (JudgeServerConnect::instance->useADType == ADType::Pangle)
      PangolinController::_pangolinController->AllAdButton();
    else
      AdManager::adInHere->AllAdButton();
    engine_->Step(kFrame);  // the interface is laid out on the screen
  }

  void Run(float seconds) { engine_->RunFor(seconds, kFrame); }
  void RunUntilTime(double t) {
    while (engine_->time() + 1e-6 < t) engine_->Step(kFrame);
  }
  bool RunUntil(const std::function<bool()>& pred, float maxSeconds) {
    return engine_->RunUntil(pred, maxSeconds, kFrame);
  }

  static GameObject* Find(const std::string& path) { return GameObject::FindByName(path); }
  GameObject* Button(int i) { return Find(std::string("MenuUI/") + kButtons[i].path); }

  // Every reward button is pressable with its spinner hidden (ready), or none is (loading).
  enum class Look { Ready, Loading, Mixed };
  Look ButtonsLook() {
    int ready = 0, loading = 0;
    for (int i = 0; i < 3; ++i) {
      GameObject* b = Button(i);
      bool pressable = b->GetComponent<bistrova::Button>()->interactable();
      bool spinning = b->FindChild("AdLoad")->activeSelf();
      if (pressable && !spinning) ++ready;
      if (!pressable && spinning) ++loading;
    }
    return ready == 3 ? Look::Ready : loading == 3 ? Look::Loading : Look::Mixed;
  }

  // A tap through the input path at an interface object's place on the screen.
  void TapOn(GameObject* o) {
    ASSERT_NE(o, nullptr);
    Vec3 p = o->position();
    Tap(*engine_, {p.x, p.y});
  }
  void PressReward(int i) { TapOn(Button(i)); }

  static AdOverlay* Overlay() {
    GameObject* o = Find("AdOverlay");
    return o ? o->GetComponent<AdOverlay>() : nullptr;
  }

  std::vector<Paid> paid;
  int audioStops = 0;
  int musicRestores = 0;
  LogCapture log;

  static constexpr float kFrame = 1.0f / 60.0f;

 private:
  std::unique_ptr<Engine> engine_;
  AdNetworks* networks_ = nullptr;
};

inline AdNetworkConfig Config(AdFill fill, AdNetworkChoice network = AdNetworkChoice::AdMob) {
  AdNetworkConfig c;
  c.fill = fill;
  c.network = network;
  return c;
}

}  // namespace bistrova::ad_testing
