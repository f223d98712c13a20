#pragma once
// The page around the game (index.html): its texts in the player's language, its notices,
// and the moment the game's first frame replaces the page's first picture.
#include <string>
#include <string_view>

namespace bistrova::web {

// One of the game's language names ("Chinese", "Arabic", "English"), from a locale or an
// English language name; English for any other.
std::string PageLanguageFor(std::string_view languageName);

// Hands the page its texts (the "web_" keys), lang and direction in that language; Chinese
// in Traditional characters with traditional.
void SendPageLanguage(const std::string& languageName, bool traditional);

// Shows a notice over the game that it cannot go on past (the text of key).
void ShowBlockingNotice(const char* id, const char* key);

// The game's first frame is on the canvas: the page's first picture goes.
void PageFirstFrame();

}  // namespace bistrova::web
