#pragma once
// Drawable interface elements: images and texts on rect objects.
#include <atomic>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/sprite.h"

namespace bistrova {

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;  // takes part in pointer hits
  // Set by a button or other selectable that targets this graphic (its disabled look);
  // drawn as color multiplied by tint.
  Color tint = Color::White();
};

enum class ImageType { Simple, Sliced, Filled };

class Image : public Graphic {
 public:
  SpritePtr sprite;  // none: a plain rectangle of the colour
  ImageType type = ImageType::Simple;
  bool preserveAspect = false;
  float fillAmount = 1.0f;  // Filled: horizontal fill from the left
};

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// A text's localisation key. Every assignment is counted, so the localisation module looks
// at its texts again only after one (or a language change), not every frame.
class LocalizationKey {
 public:
  LocalizationKey& operator=(std::string key) {
    value_ = std::move(key);
    changes_.fetch_add(1, std::memory_order_relaxed);
    return *this;
  }
  void clear() { *this = std::string(); }
  bool empty() const { return value_.empty(); }
  const std::string& str() const { return value_; }
  operator const std::string&() const { return value_; }
  friend bool operator==(const LocalizationKey& a, const std::string& b) { return a.value_ == b; }
  // Assignments to any key so far.
  static uint64_t changes() { return changes_.load(std::memory_order_relaxed); }

 private:
  std::string value_;
  static inline std::atomic<uint64_t> changes_{0};
};

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }
  std::string text;
  float fontSize = 48;  // canvas units
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool bold = false;
  bool bestFit = true;                  // shrink to fit the rect
  Color outlineColor = Color::Clear();  // alpha 0: no outline
  // False for an advert's own text (the banner's): drawn as the network made it, not at the
  // player's text size, which is the game's.
  bool followsTextSize = true;
  // When set, the text follows the current language (see Localization).
  LocalizationKey localizationKey;

 protected:
  // Registers with the localisation module, which fills in keyed texts.
  void OnAttached() override;
  void OnDetached() override;
};

}  // namespace bistrova
