#pragma once
// Which ingredient an object is. Every entry of the ingredient list and every ingredient
// model carries one.
#include "core/foods_type.h"
#include "platform/object.h"

namespace bistrova {

class FoodType : public Component {
 public:
  FoodsType foodType = FoodsType::apple;
};

}  // namespace bistrova
