#pragma once
// Where the ad controllers reach the rest of the game: the reward payer and the audio
// players. The defaults call the HUD (CanvasOnClick::instence->GetReward) and the sound and
// music players; tests plug recorders in and call Reset() when done.
#include <functional>
#include <string>

namespace bistrova {

struct AdLinks {
  // Pays the reward of a tag.
  std::function<void(const std::string& tag)> payReward;
  // Silences the sound effects and the music before an advert.
  std::function<void()> stopAudio;
  // Re-applies the music setting after an advert.
  std::function<void()> restoreMusic;

  static AdLinks& Current();
  static void Reset();
};

}  // namespace bistrova
