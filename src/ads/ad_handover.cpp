/*
 * Gives both network controllers their settings, retry delays and reward-button handling. The
 * buttons are looked up once per scene and kept as references, which are checked again on each
 * update because a scene change can remove them.
 */
#include "ads/ad_handover.h"

#include <string>

#include "ads/ad_manager.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/ui/widgets.h"

namespace bistrova::ads_detail {

const AdNetworkConfig& Config() {
  // Static, so the reference handed out stays valid after the call.
  static const AdNetworkConfig defaults;
  AdNetworks* net = AdNetworks::Get();
  return net ? net->config() : defaults;
}

float RetryDelaySeconds(int retries) {
  constexpr float kFirst = 5.0f;
  constexpr float kLongest = 60.0f;
  if (retries < 0) retries = 0;
  // Three retries give 5 * 8 = 40 s; four would give 80, so the limit applies from there, which
  // also keeps the shift small.
  if (retries >= 4) return kLongest;
  return kFirst * static_cast<float>(1 << retries);
}

void CallLink(const std::function<void()>& fn) {
  if (fn) fn();
}

void FindRewardButtons(Ref<GameObject>& canvas, std::array<Ref<GameObject>, 3>& buttons) {
  canvas = GameObject::FindByName("MenuUI");
  Scene* scene = SceneLoader::GetActiveScene();
  // Outside the scene with build index 1 the button array keeps its earlier contents.
  if (!scene || scene->buildIndex() != 1) return;
  for (size_t i = 0; i < buttons.size(); ++i) {
    GameObject* button = canvas ? canvas->Find(AdManager::kRewardButtonPaths[i]) : nullptr;
    if (!button) Log::Error(std::string("ads: no reward button MenuUI/") + AdManager::kRewardButtonPaths[i]);
    buttons[i] = button;
  }
}

void SetRewardButtons(const std::array<Ref<GameObject>, 3>& buttons, bool ready) {
  for (const Ref<GameObject>& ref : buttons) {
    GameObject* button = ref.get();
    if (!button) continue;  // its scene has been unloaded
    if (auto* b = button->GetComponent<Button>()) b->SetInteractable(ready);
    if (GameObject* spinner = button->FindChild("AdLoad")) spinner->SetActive(!ready);
  }
}

}  // namespace bistrova::ads_detail
