#pragma once
// The Pangle network's controller: express banner, rewarded video and full-screen video.
#include <array>
#include <string>

#include "platform/behaviour.h"
#include "platform/object.h"

namespace bistrova {

class PangolinController : public Behaviour {
 public:
  static Ref<PangolinController> _pangolinController;
  std::string rewardedAdType;
  std::array<Ref<GameObject>, 3> allAdButton;

  void Awake() override;
  void Start() override;
  void AllAdButton();
  void LoadExpressBannerAd();
  void LoadRewardVideoAd();
  void LoadFullScreenVideoAd();
  void DisposeBanner();
  void ShowRewardedAd();
  void ShowFullScreenVideoAd();
  void ShowExpressBannerAd();
  void HandleShowResult();
};

}  // namespace bistrova
