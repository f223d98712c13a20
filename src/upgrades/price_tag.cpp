#include "upgrades/price_tag.h"

#include <algorithm>

#include "order/game_manager.h"
#include "platform/player_prefs.h"
#include "upgrades/build_manager.h"

namespace bistrova {

void PriceTag::Update() {
  const GameManager* director = GameManager::gmInstence.get();
  if (!director || !director->gameData || !price) return;
  const int level = std::max(0, PlayerPrefs::GetInt(item, 0));
  const int cost = BuildManager::Price(level);
  const bool canPay = director->gameData->coinNum >= cost;
  // Written only when it changes: the tags stand in every frame of the build view.
  if (cost == shownPrice_ && canPay == affordableShown_) return;
  shownPrice_ = cost;
  affordableShown_ = canPay;
  price->text = std::to_string(cost);
  price->color = canPay ? Color::White() : Color(1, 1, 1, 0.85f);
  if (face) face->color = canPay ? affordable : dear;
}

}  // namespace bistrova
