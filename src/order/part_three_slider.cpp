#include "order/part_three_slider.h"

#include "hud/canvas_on_click.h"
#include "hud/sound_manager.h"
#include "order/game_manager.h"
#include "order/part_two_chop_on_trigger.h"
#include "platform/log.h"
#include "platform/particles.h"
#include "platform/scene_lookup.h"
#include "platform/ui/widgets.h"

namespace bistrova {

Ref<PartThreeSlider> PartThreeSlider::instence;

namespace {

constexpr int kServingView = 6;

constexpr SceneLookup kScene{"slider"};

GameManager& Director() { return kScene.Instance(GameManager::gmInstence, "order director"); }
CanvasOnClick* Hud() {
  return kScene.Optional(CanvasOnClick::instence, "interface controller; the step panel is not updated");
}

}  // namespace

void PartThreeSlider::Awake() { instence = this; }

void PartThreeSlider::Start() {
  CanvasOnClick* hud = Hud();
  if (!hud) return;
  if (Director().isFirstDay) hud->GuideShow(2);
  hud->OpenCloseNextBtn(true);
}

void PartThreeSlider::OnSpeedChanged(float newValue) {
  // After the cut the knife stays at the end; a late report must not cut again.
  if (isOver_) return;
  if (newValue == 1.0f) {
    isOver_ = true;
    if (Slider* s = slider.get()) s->SetInteractable(false);
    if (SoundManager* sounds = SoundManager::SoundInhere.get())
      sounds->PlaySound(sounds->cutFood);
    else
      Log::Error("slider: no sound player; the cut is silent");
    if (ParticleSystem* blow = blowParticle.get())
      blow->Play();
    else
      Log::Error("slider: no particle effect for the cut");
    GameManager& director = Director();
    director.EachPartJudge(2, 3);
    if (CanvasOnClick* hud = Hud()) {
      hud->ProgressShow(3);
      // Closed: serving follows by itself, Next has nothing left to close.
      hud->OpenCloseNextBtn(false);
    }
    if (PartTwoChopOnTrigger* chop = PartTwoChopOnTrigger::instence.get()) {
      chop->CutSandwich();
      chop->SeparateSandwich(0, 1);
    } else {
      Log::Error("slider: no chopping board; there is no sandwich to cut");
    }
    Invoke(
        "CamMove", [this] { CamMove(); }, kServeDelay);
    director.SaveData();
    return;
  }
  if (newValue > maxValue) {
    if (Director().isFirstDay)
      if (CanvasOnClick* hud = Hud()) hud->CloseFinger();
    maxValue = newValue;
  } else if (Slider* s = slider.get()) {
    // One way only, and never below the start mark.
    s->SetValue(maxValue);
  }
  partThreeCountNum = newValue;
}

bool PartThreeSlider::isOpen() const {
  const GameObject* panel = gameObject();
  return started() && panel && panel->activeInHierarchy() && !isOver_;
}

void PartThreeSlider::CamMove() { Director().CameraMove(kServingView); }

void PartThreeSlider::PartThreeCount() {
  if (isOver_) {
    // Next after the slider's end: the full score stands, and Next itself moves on to
    // serving now, so the delayed move would only start it a second time.
    CancelInvoke("CamMove");
    Log::Info("slider: stage three is already cut; its score stands");
    return;
  }
  isOver_ = true;
  const float shown = slider ? slider->value() : 0.0f;
  int score = 0;
  if (partThreeCountNum > shown * 0.5f)
    score = 2;
  else if (partThreeCountNum > 0)
    score = 1;
  Director().EachPartJudge(2, score);
}

}  // namespace bistrova
