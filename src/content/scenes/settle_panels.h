#pragma once
// The settlement panel "Settle", the day panel "SettleDayPanel" and the templates the
// settlement copies: fifteen emoji (three groups of five) and the flying "Coin".
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/resources.h"

namespace bistrova {
class CanvasOnClick;
namespace content {

inline constexpr const char* kCoinTemplate = "Coin";
inline constexpr int kSettleEmojiCount = 15;
// "SettleEmoji/<index>": 0-4 a perfect order, 5-9 a good one, 10-14 a poor one.
std::string SettleEmojiPath(int index);

void RegisterSettleTemplates(ResourceStore& store);
// Both panels under the interface root, hidden; registers the templates on first use.
void BuildSettlePanels(GameObject* menu);
// The HUD's emoji area (five placeholders) and its fifteen emoji templates.
void WireSettlePanels(CanvasOnClick& hud, GameObject* menu);

}  // namespace content
}  // namespace bistrova
