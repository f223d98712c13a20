/*
 * Makes a character's eye blink at intervals and shows the face that matches an order's grade.
 * Start finds the eye and sets the repeating call; SettleFace reads the grade from the director's
 * record, so the grade must be stored before it is called. Missing scene parts are logged and
 * leave the character as it is.
 */
#include "order/anima_controller.h"

#include <string>

#include "order/game_manager.h"
#include "platform/animator.h"
#include "platform/log.h"

namespace bistrova {

void AnimaController::Start() {
  // The size test comes first, as the list may hold fewer than two faces.
  GameObject* waiting = emotion.size() > 1 ? emotion[1].get() : nullptr;
  GameObject* found = waiting ? waiting->GetChild(1) : nullptr;
  if (!found) {
    Log::Error("AnimaController on " + gameObject()->name + ": face 1 has no eye (child 1); it will not blink");
    return;
  }
  eye = found;
  InvokeRepeating(
      "Eye", [this] { Eye(); }, kFirstBlinkSeconds, kBlinkSeconds);
}

void AnimaController::Eye() {
  Animator* animator = eye ? eye->GetComponent<Animator>() : nullptr;
  if (!animator) {
    // Said once: the eye stays open from now on.
    Log::Error("AnimaController on " + gameObject()->name + ": the eye has no animator; blinking stops");
    CancelInvoke("Eye");
    return;
  }
  animator->SetTrigger("blink");
}

void AnimaController::SettleFace() {
  const GameManager* director = GameManager::gmInstence.get();
  if (!director || !director->gameData) {
    Log::Error("AnimaController.SettleFace: no order director; the face is left as it is");
    return;
  }
  const int count = director->gameData->count;
  // Checked before any face is hidden, so a bad grade or an empty entry cannot leave the character
  // faceless.
  if (count < 0 || count >= static_cast<int>(emotion.size()) || !emotion[static_cast<size_t>(count)]) {
    Log::Error("AnimaController on " + gameObject()->name + ": no face for grade " + std::to_string(count) +
               "; the face is left as it is");
    return;
  }
  // Hides them all first so that one remains: grade 2 leaves only emotion[2] showing.
  for (const Ref<GameObject>& face : emotion)
    if (face) face->SetActive(false);
  emotion[static_cast<size_t>(count)]->SetActive(true);
}

}  // namespace bistrova
