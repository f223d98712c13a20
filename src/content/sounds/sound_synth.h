#pragma once
// The game's sounds, made at start-up instead of shipped as files: the fourteen effects,
// named as the sound-effect player's clip fields, and the looping background music "bgm".
// 44100 Hz mono.
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio_clip.h"

namespace bistrova {

// Every name SynthesizeClip knows: the effects in the player's field order, then "bgm".
std::vector<std::string> SoundClipNames();

// The named clip, shared (thread-safe); its samples are synthesised on first use (16-bit),
// its length known before. Unknown names give nullptr and an error line in the log.
AudioClipPtr SynthesizeClip(std::string_view name);

// Makes the clip afresh, bypassing the cache (benchmarks); nullptr for unknown names.
AudioClipPtr RenderSoundClip(std::string_view name);

}  // namespace bistrova
