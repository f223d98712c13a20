#pragma once
// On each dish of the plate: shows the ingredient the dish asks for on its label, takes a
// model let go over it, judges it against the order and takes a wrong one off again.
//   child 0  the label: 0 the icon, "Currect" and "Wrong" marks; the removal button is a
//            direct child of the label
//   child 1, 2  effects ("blow" for a right ingredient, child 2 for a removal)
//   child 3  the placed ingredient
#include <string>

#include "core/game_data.h"
#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/ui/graphic.h"

namespace bistrova {

class PartOneBasket : public Behaviour {
 public:
  Ref<GameObject> plateCanvas;  // the label
  std::string foodName;         // "Foodicon/plateFood/<name>"
  std::string foodTypeName;     // the ingredient this dish asks for
  Ref<Image> foodImage;         // the label's icon
  bool isRight = false;
  GameData* basketGameData = nullptr;
  Ref<GameObject> curBtn;
  // The ingredient taken off, still shrinking until it is destroyed: no longer on the dish.
  Ref<GameObject> leavingFood;

  static constexpr float kRemoveSeconds = 0.3f;

  void Start() override;
  // Touching counts from the first physics step of a contact.
  void OnTriggerEnter(Collider& other) override { OnTriggerStay(other); }
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  void SetFoodPicture();
  // Bound to the removal button on the label.
  void FoodDestroy();
};

}  // namespace bistrova
