#pragma once
// The looks of the restaurant's items, one per level, and the figures and movers around
// them. Each look is built around its object's origin: on the floor (or the wall or
// counter it hangs on or stands on), its front towards -z, where the build view looks from.
#include <string>

#include "platform/math.h"
#include "platform/object.h"

namespace bistrova::content::restaurant {

// level is 1-based; every level looks plainly nicer than the one before.
void TableLook(GameObject* look, int level, Color accent);
void ClockLook(GameObject* look, int level);
void MachineLook(GameObject* look, int level);
void SignLook(GameObject* look, int level);
void PatioTableLook(GameObject* look, int level, Color canopy);
void BarLook(GameObject* look, int level);
void LeafyTreeLook(GameObject* look, int level, Color blossom);
void PineLook(GameObject* look, int level);

// Where a table's guest sits: the chair behind the table, facing the view.
inline constexpr Vec3 kGuestSeat{0, 0, 0.5f};
// A guest sitting with the seat at the origin, facing -z.
GameObject* SeatedFigure(GameObject* parent, std::string name, Vec3 at, Color shirt, Color hair);

// A small car facing +z with its wheels on the ground.
GameObject* Car(GameObject* parent, Vec3 at);
// A soft cloud of a few puffs.
GameObject* Cloud(GameObject* parent, Vec3 at);

}  // namespace bistrova::content::restaurant
