#pragma once
// --ui-dump: what takes a press on the screen now, as one JSON object, for layout tests and
// tools. Window pixels, origin top-left; rects are [x, y, width, height].
//
//   {"moment": "main", "window": [w, h], "banner": [x, y, w, h],
//    "elements": [{"path": "MenuUI/MenuPanel/StartBtn", "text": "Start",
//                  "rect": [x, y, w, h], "enabled": true}, ...]}
//
// "banner" is the strip kept for the banner advert (zero high when none is kept); "text"
// is left out when the element shows none; "backdrop": true marks a backdrop that acts on
// a press outside its panel.
#include <filesystem>
#include <string>

#include "platform/engine.h"

namespace bistrova {

std::string UiDumpJson(Engine& engine, const std::string& moment);
// Written atomically; false, with why in error, when the file cannot be written.
bool WriteUiDump(const std::filesystem::path& file, Engine& engine, const std::string& moment, std::string* error);

}  // namespace bistrova
