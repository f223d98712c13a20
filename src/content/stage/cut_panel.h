#pragma once
// Stage three's panel "CutPanel": a knife handle pushed along a track, hidden until the
// top slice has landed.
#include "platform/object.h"

namespace bistrova::content {

// Builds the panel under the interface root with its slider (0 to 1) bound to the
// slider controller, and the burst played when the knife reaches the end.
GameObject* BuildCutPanel(GameObject* menu);

}  // namespace bistrova::content
