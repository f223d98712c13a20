#pragma once
// The chopping board of stage two and the sandwich's own layers: the bottom slice on the
// board, the top slice "Toast" and the sauce spreads, each made of a left and a right half.
#include "content/scenes/game_parts.h"
#include "platform/math.h"

namespace bistrova {
class ResourceStore;
}

namespace bistrova::content {

// One layer of the stack in the board's space (the board's foodPosition).
inline constexpr Vec3 kLayerStep{0, 0.03f, 0};

// "ChopPart" under allModel, hidden until the plate hands over: the wood and "Board"
// with the stacking controller, its trigger and the bottom slice; "CutModel" whose two
// children gather the cut halves; "SandwichAngle" with the six half poses. Fills
// set.board, set.cutModel and set.sandwichAngle.
void BuildChopBoard(GameSet& set);

// "Toast" and the spreads "FoodPrefabs/sauce01", "sauce02", "sauce03", "sauce05", "sauce06".
void RegisterSandwichLayers(ResourceStore& store);

}  // namespace bistrova::content
