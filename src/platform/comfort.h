#pragma once
// How the player likes the screen: the size of its texts and how much it moves. The game
// sets these from the preferences at boot and from the settings panel; the text drawing
// and the tweens read them. The rules never do: the same presses give the same game.
#include <string>

#include "platform/engine.h"

namespace bistrova {

class Comfort : public EngineModule {
 public:
  // Preference keys: the text size in percent, and the motion choice (1 reduced, 0 full;
  // missing: what the system asks for).
  static constexpr const char* kTextSizeKey = "textSize";
  static constexpr const char* kReducedMotionKey = "reducedMotion";
  static constexpr int kTextSizes[] = {100, 125, 150};

  // The module of the current engine, or none.
  static Comfort* GetOrNull();
  // The current engine's text scale (1 without the module) and motion choice.
  static float TextScale();
  static bool Reduced();

  int textPercent() const { return textPercent_; }
  float textScale() const { return static_cast<float>(textPercent_) / 100.0f; }
  // One of kTextSizes; anything else is refused with a line and changes nothing.
  bool SetTextPercent(int percent);
  // The next size after the current one, round to the first.
  int NextTextPercent() const;

  bool reducedMotion() const { return reducedMotion_; }
  void SetReducedMotion(bool reduced) { reducedMotion_ = reduced; }
  // What the system asks for (the browser's prefers-reduced-motion, the command line).
  bool systemAsksReducedMotion() const { return systemAsks_; }
  void SetSystemAsksReducedMotion(bool asks) { systemAsks_ = asks; }

  // The player's choices from the preference store: a missing key is the default, a value
  // that is none of ours is logged and the default used.
  void ApplyPreferences();
  // Each choice is written only when the player makes it: a motion never chosen keeps
  // following the system.
  void StoreTextSize() const;
  void StoreMotion() const;

 private:
  int textPercent_ = 100;
  bool reducedMotion_ = false;
  bool systemAsks_ = false;
};

// How long a motion of the given length is seen under reduced motion: short ones stay,
// long ones are cut down (the tween still ends when it always did).
float ReducedMotionSeconds(float seconds);

}  // namespace bistrova
