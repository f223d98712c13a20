#pragma once
// The game scene's sound-effect and music players and the settings panel that switches
// them, with the language switch.
#include "platform/object.h"

namespace bistrova {
class ResourceStore;
namespace content {

// The synthesised clips as resources "Sounds/<name>" (the effects and "bgm"), made on
// first load and kept for the run.
void RegisterSoundClips(ResourceStore& store);

// The objects "SoundManager" and "BGMManager" with their players. Build after the
// director: their first frame reads its record.
void BuildAudioPlayers();

// Fills the hidden "SetPanel" under the interface root with the music and sound toggles,
// the language switch and a close button, and wires them and the main screen's
// "MenuPanel/SetBtn" to their handlers.
void BuildSettingsPanel(GameObject* menu);

}  // namespace content
}  // namespace bistrova
