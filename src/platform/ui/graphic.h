#pragma once
// Drawable interface elements: images and texts on rect objects.
#include <string>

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

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }
  std::string text;
  float fontSize = 48;  // canvas units
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool bold = false;
  bool bestFit = true;                  // shrink to fit the rect
  Color outlineColor = Color::Clear();  // alpha 0: no outline
  // When set, the text follows the current language (see Localization).
  std::string localizationKey;

 protected:
  // Registers with the localisation module, which fills in keyed texts.
  void OnAttached() override;
  void OnDetached() override;
};

}  // namespace bistrova
