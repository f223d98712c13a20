/*
 * Holds one replaceable set of callbacks through which adverts pay rewards and control audio. The
 * default callbacks look up the HUD and the players when called, not when built, so they follow
 * whichever objects exist at that moment.
 */
#include "ads/ad_links.h"

#include "hud/canvas_on_click.h"
#include "hud/sound_manager.h"
#include "platform/log.h"

namespace bistrova {

namespace {

AdLinks Defaults() {
  AdLinks links;
  links.payReward = [](const std::string& tag) {
    if (CanvasOnClick* hud = CanvasOnClick::instence.get())
      hud->GetReward(tag);
    else
      Log::Error("ads: no interface to pay the reward " + tag);
  };
  links.stopAudio = [] {
    if (SoundManager* sound = SoundManager::SoundInhere.get()) sound->StopSound();
    if (BGMManager* music = BGMManager::bgmManager.get()) music->BgmStop();
  };
  links.restoreMusic = [] {
    if (BGMManager* music = BGMManager::bgmManager.get()) music->AudioManager();
  };
  return links;
}

}  // namespace

AdLinks& AdLinks::Current() {
  // Built on first use and shared by all callers.
  static AdLinks links = Defaults();
  return links;
}

void AdLinks::Reset() { Current() = Defaults(); }

}  // namespace bistrova
