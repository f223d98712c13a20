#pragma once
// The game's 2D pictures, all drawn in code: ingredient icons ("Foodicon/<name>"), their dish
// labels ("Foodicon/plateFood/<name>"), the settlement faces ("Settle/emoji_<n>") and the
// interface kit ("UI/..."). Each is generated the first time it is loaded.
#include <string>
#include <string_view>
#include <vector>

#include "platform/resources.h"
#include "platform/sprite.h"

namespace bistrova::content {

// Registers every picture as a lazy factory; a loaded picture paints its pixels on first use.
void RegisterArt(ResourceStore& store);
// Every path RegisterArt registers, in a stable order.
std::vector<std::string> ArtPaths();
// One picture with its size known and its pixels painted on first use (null and an error
// line for an unknown path).
SpritePtr LazyArt(std::string_view path);
// Draws one picture now (null and an error line for an unknown path).
SpritePtr GenerateArt(std::string_view path);

}  // namespace bistrova::content
