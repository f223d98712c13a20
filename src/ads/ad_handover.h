#pragma once
// Shared pieces of the two network controllers: the hand-over of SDK events to the main
// loop and the three reward buttons.
#include <array>
#include <functional>

#include "platform/ads/ad_config.h"
#include "platform/ads/ad_networks.h"
#include "platform/object.h"

namespace bistrova::ads_detail {

// Runs fn on the main loop with the target, if it still exists by then. Safe to call on
// the ad thread: the reference is only copied there, never read.
template <class T>
void PostTo(const Ref<T>& target, std::function<void(T&)> fn) {
  auto call = [target, fn = std::move(fn)] {
    if (T* t = target.get()) fn(*t);
  };
  if (AdNetworks* net = AdNetworks::Get())
    net->PostToMainLoop(std::move(call));
  else
    call();
}

// How long to wait before trying a failed load again, after `retries` tries since the
// last success: 5, 10, 20, 40 s, then once a minute.
float RetryDelaySeconds(int retries);

// The settings of the engine's ad networks (defaults when none run).
const AdNetworkConfig& Config();

// Calls a link of AdLinks if it is set.
void CallLink(const std::function<void()>& fn);

// Finds "MenuUI" and, in the game scene, the reward buttons under it.
void FindRewardButtons(Ref<GameObject>& canvas, std::array<Ref<GameObject>, 3>& buttons);
// Ready: pressable, spinner hidden; else not pressable with the spinner turning.
void SetRewardButtons(const std::array<Ref<GameObject>, 3>& buttons, bool ready);

}  // namespace bistrova::ads_detail
