#pragma once
// The ingredient models "FoodPrefabs/<name>", one per FoodsType. Each is a root with a box
// collider, a Model and a FoodType, and exactly two children, its halves: child 0 at
// x <= 0 and child 1 at x >= 0, which the cut of the sandwich pulls apart. A model stands
// on its origin (a dish or the layer below it) and is about a dish across.
#include <string>

#include "core/foods_type.h"

namespace bistrova {
class ResourceStore;
namespace content {

std::string FoodModelPath(FoodsType type);
void RegisterFoodModels(ResourceStore& store);

}  // namespace content
}  // namespace bistrova
