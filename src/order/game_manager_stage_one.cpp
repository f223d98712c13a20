// The director's part in stage one: the full check after each placement, the close of
// the stage and its score.
#include <cmath>
#include <string>

#include "hud/canvas_on_click.h"
#include "hud/sound_manager.h"
#include "order/drag_food.h"
#include "order/game_manager.h"
#include "order/part_one_basket.h"
#include "platform/log.h"
#include "platform/scene_lookup.h"

namespace bistrova {

namespace {

// The automatic close one second after the last dish is filled.
constexpr const char* kAutoNext = "InvokeNext";
constexpr float kAutoNextSeconds = 1.0f;

CanvasOnClick* Hud() {
  return SceneLookup("GameManager").Optional(CanvasOnClick::instence, "interface controller for stage one");
}

}  // namespace

bool GameManager::PlateGetChild() {
  for (int i = 0; i < plate->childCount(); ++i) {
    GameObject* dish = plate->GetChild(i);
    int pieces = dish->childCount();
    // A piece taken off stays a child until its shrink ends; the dish is empty already.
    if (const auto* basket = dish->GetComponent<PartOneBasket>();
        basket && basket->leavingFood && basket->leavingFood->parent() == dish)
      --pieces;
    if (pieces < plateChildNum) return false;
  }
  return true;
}

void GameManager::AddDragComponent(const std::string& condition) {
  if (condition == "Full") {
    if (PlateGetChild()) {
      // The marker shows what the stage is about to score, not the score of nothing yet.
      EachPartJudge(0, PartOneScore());
      if (CanvasOnClick* hud = Hud()) {
        hud->OpenCloseNextBtn(false);
        hud->ProgressShow(1);
      }
      // A dish emptied and filled again within the second starts the wait afresh, so the
      // stage still closes once.
      CancelInvoke(kAutoNext);
      Invoke(
          kAutoNext, [this] { InvokeNext(); }, kAutoNextSeconds);
    }
  } else if (condition == "UnFull") {
    // Closed now (also by the Next button): the automatic close must not follow and close
    // stage two as well.
    CancelInvoke(kAutoNext);
    for (int i = 0; i < plate->childCount(); ++i) {
      GameObject* dish = plate->GetChild(i);
      if (GameObject* label = dish->GetChild(0)) label->SetActive(false);
      if (dish->childCount() != plateChildNum) continue;
      GameObject* food = dish->GetChild(3);
      if (!food->GetComponent<DragFood>()) food->AddComponent<DragFood>();
    }
    PartOneSettleCount();
    if (CanvasOnClick* hud = Hud()) {
      hud->ProgressShow(1);
      hud->OpenCloseNextBtn(false);
    }
  } else {
    Log::Error("GameManager.AddDragComponent: no check named \"" + condition + "\"");
  }
  SaveData();
}

void GameManager::DishEmptied() {
  // Only a stage waiting for its automatic close has anything to take back.
  if (!IsInvoking(kAutoNext)) return;
  CancelInvoke(kAutoNext);
  if (CanvasOnClick* hud = Hud()) {
    hud->ProgressRunning(0);
    hud->OpenCloseNextBtn(true);
  }
}

int GameManager::PartOneScore() {
  const int dishes = plate->childCount();
  dotNum = static_cast<float>(dishes);
  numCount = 0;
  for (int i = 0; i < dishes; ++i)
    if (const auto* basket = plate->GetChild(i)->GetComponent<PartOneBasket>(); basket && basket->isRight) ++numCount;
  if (numCount == dishes) return 3;
  // Half the dishes, a half rounding up: 2, 3, 4, 5 dishes need 1, 2, 2, 3.
  const int half = static_cast<int>(std::lround(dotNum * 0.5f));
  return numCount >= half ? 2 : numCount >= 1 ? 1 : 0;
}

void GameManager::PartOneSettleCount() {
  const int score = PartOneScore();
  if (score == 3) {
    if (SoundManager* sounds = SoundManager::SoundInhere.get())
      sounds->PlayVictorySound();
    else
      Log::Error("GameManager: no sound player for a perfect stage one");
  }
  EachPartJudge(0, score);
}

}  // namespace bistrova
