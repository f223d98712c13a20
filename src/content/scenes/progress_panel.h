#pragma once
// The progress panel over the settings: export, import with its question, and the
// browser's "Save a replay".
#include "platform/object.h"

namespace bistrova::content {

// Builds the hidden "ProgressPanel" under the interface root, wires its buttons to its
// handler, and the settings' "SetPanel/GlobalSet/Progress" button to open it.
void BuildProgressPanel(GameObject* menu);

}  // namespace bistrova::content
