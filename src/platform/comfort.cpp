/*
 * Holds the text size and motion choice of the current engine, and answers with scale 1 and full
 * motion where there is no engine or module. Saved values come in through ApplyPreferences and go
 * back only through the two Store methods, so setting a value does not save it. What the system
 * asks for has to be set before ApplyPreferences, which turns it into the motion choice.
 */
#include "platform/comfort.h"

#include <algorithm>
#include <iterator>

#include "platform/log.h"
#include "platform/player_prefs.h"

namespace bistrova {

Comfort* Comfort::GetOrNull() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->GetModule<Comfort>() : nullptr;
}

float Comfort::TextScale() {
  const Comfort* c = GetOrNull();
  return c ? c->textScale() : 1.0f;
}

bool Comfort::Reduced() {
  const Comfort* c = GetOrNull();
  return c && c->reducedMotion();
}

bool Comfort::SetTextPercent(int percent) {
  if (std::find(std::begin(kTextSizes), std::end(kTextSizes), percent) == std::end(kTextSizes)) {
    Log::Error("comfort: text size " + std::to_string(percent) + " % is not one of 100, 125, 150; kept " +
               std::to_string(textPercent_) + " %");
    return false;
  }
  textPercent_ = percent;
  return true;
}

int Comfort::NextTextPercent() const {
  const auto* at = std::find(std::begin(kTextSizes), std::end(kTextSizes), textPercent_);
  // The test itself steps at forward, so 150 reaches the end and wraps to 100.
  if (at == std::end(kTextSizes) || ++at == std::end(kTextSizes)) return kTextSizes[0];
  return *at;
}

void Comfort::ApplyPreferences() {
  // Reset first: a saved size that SetTextPercent refuses, say 110, then leaves 100 and not the
  // size used before.
  textPercent_ = 100;
  if (PlayerPrefs::HasKey(kTextSizeKey)) {
    const int saved = PlayerPrefs::GetInt(kTextSizeKey, 100);
    if (!SetTextPercent(saved)) Log::Error("comfort: the saved text size is not one of ours; 100 % is used");
  }
  reducedMotion_ = systemAsks_;
  if (PlayerPrefs::HasKey(kReducedMotionKey)) {
    const int saved = PlayerPrefs::GetInt(kReducedMotionKey, -1);
    if (saved == 0 || saved == 1)
      reducedMotion_ = saved == 1;
    else
      Log::Error("comfort: the saved motion choice " + std::to_string(saved) +
                 " is neither 0 nor 1; the system's is used");
  }
  Log::Info("comfort: text " + std::to_string(textPercent_) + " %, " + (reducedMotion_ ? "reduced" : "full") +
            " motion (the system asks for " + (systemAsks_ ? "less" : "no less") + ")");
}

void Comfort::StoreTextSize() const { PlayerPrefs::SetInt(kTextSizeKey, textPercent_); }
void Comfort::StoreMotion() const { PlayerPrefs::SetInt(kReducedMotionKey, reducedMotion_ ? 1 : 0); }

// 0.1 s stays 0.1 s, 0.4 s is held at the floor of 0.15 s, and 2 s becomes 0.6 s.
float ReducedMotionSeconds(float seconds) { return std::min(seconds, std::max(0.15f, seconds * 0.3f)); }

}  // namespace bistrova
