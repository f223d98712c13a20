#pragma once
// The price tag under an upgrade button: what the next level of its item costs, before the
// bubble is opened, greyed while the coins held fall short of it.
#include <string>

#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/ui/graphic.h"

namespace bistrova {

class PriceTag : public Behaviour {
 public:
  std::string item;  // the item's preference key
  Ref<Text> price;
  Ref<Image> face;
  Color affordable = Color::White(), dear = Color::White();

  void Update() override;
  bool shownAffordable() const { return affordableShown_; }

 private:
  int shownPrice_ = -1;
  bool affordableShown_ = false;
};

}  // namespace bistrova
