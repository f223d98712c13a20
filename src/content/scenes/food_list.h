#pragma once
// The ingredient list on stage one's canvas: three pages of nine entries in FoodsType
// order under "Image/FoodList/Viewport" (page 0 is "Content"), each entry an ingredient
// icon that drags its model out, the two arrows that page through them, and the paging
// on the canvas root.
#include "platform/object.h"

namespace bistrova::content {

void BuildFoodList(GameObject& plateCanvas);

}  // namespace bistrova::content
