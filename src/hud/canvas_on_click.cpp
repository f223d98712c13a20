/*
 * Drives the interface of the game scene: it finds and fills the screen's parts at the start,
 * opens and closes the menu's views, and leads an order through its three stages. Start looks up
 * the parts that the button handlers use later, so it has to run before them. A tap on the start
 * button leads to StartUi and then OpenModel after short delays; from there NextOnClick closes one
 * stage at a time, moves steps on and saves. A few flags make quick repeated taps harmless during
 * these delays. The game record is borrowed from the director, and the coin figure follows the
 * coin event.
 */
#include "hud/canvas_on_click.h"
#include "hud/hud_lookup.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "ads/ad_facade.h"
#include "ads/ad_manager.h"
#include "ads/pangolin_controller.h"
#include "upgrades/camera_move.h"
#include "upgrades/offline_time.h"
#include "core/coins.h"
#include "hud/sound_manager.h"
#include "order/game_manager.h"
#include "order/part_three_slider.h"
#include "order/part_two_chop_on_trigger.h"
#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/shortest_float.h"
#include "platform/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/widgets.h"
#include "skins/skin_controller.h"

namespace bistrova {

Ref<CanvasOnClick> CanvasOnClick::instence;
// Static, so it outlives a reload of the scene: while it is set, ShowTimeReward returns at once
// and the reward panel does not open again.
bool CanvasOnClick::isNewIn = false;
// Tells BannerControll which ad network to use. Start sets it only when it settles on a network;
// otherwise it keeps its value from the previous scene.
bool CanvasOnClick::isAdmob = false;

namespace {

constexpr float kStartButtonY = -516;
constexpr Color kDayDone{0.643f, 0.706f, 0.831f, 1};

using hud::Child;
using hud::ChildAt;
using hud::ImageOf;
using hud::Part;
using hud::TextOf;

void Trigger(GameObject& o, std::string_view trigger) { Part<Animator>(o, "animator").SetTrigger(trigger); }

using hud::Director;

SoundManager* Sounds() { return hud::Sounds("button"); }

void PointSound() {
  if (SoundManager* s = Sounds()) s->PlayPointSound();
}

// Whole coins of the idle income: nearest, a tie to the even neighbour (the default
// rounding mode), kept inside int range.
int WholeCoins(float amount) {
  // A NaN or infinite amount counts as nothing. Ties go to the even side: 2.5 becomes 2 and 3.5
  // becomes 4.
  if (!std::isfinite(amount)) return 0;
  const double r = std::nearbyint(static_cast<double>(amount));
  // Compared as doubles, which hold both int limits exactly. Casting a value outside them to int
  // would be undefined, so 1e10 stops at 2147483647.
  if (r >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (r <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(r);
}

}  // namespace

void CanvasOnClick::Awake() {
  // The first object to wake keeps the place; a later one does not displace it.
  if (!instence) instence = this;
}

void CanvasOnClick::Start() {
  // Ad buttons and the banner's network.
  JudgeServerConnect* judge = JudgeServerConnect::instance.get();
  GameObject* adRoot = GameObject::FindByName("AD");
  GameObject* admob = adRoot ? adRoot->FindChild("admob") : nullptr;
  // The chosen ad type decides for Pangle; otherwise AdMob is used, provided its object is in the
  // scene and active. A missing controller costs only the wiring of the ad buttons, and the rest
  // of the screen is still set up.
  if (judge && judge->useADType == ADType::Pangle) {
    if (PangolinController* pangle = PangolinController::_pangolinController.get())
      pangle->AllAdButton();
    else
      Log::Error("HUD: Pangle is chosen but has no controller; its ad buttons are not wired");
    isAdmob = false;
  } else if (admob && admob->activeSelf()) {
    if (AdManager* manager = AdManager::adInHere.get())
      manager->AllAdButton();
    else
      Log::Error("HUD: AdMob is chosen but has no controller; its ad buttons are not wired");
    isAdmob = true;
  }

  AdaptUI();
  // Comes before the coin text, the language title and the daily panel, which all read this
  // record.
  canvaGameData = Director().gameData;
  GameObject& root = *gameObject();
  coinPos = &Child(root, "Coin");
  coinNum = &TextOf(Child(root, "Coin/coinNum"));
  RefreshCoinText();
  Ref<CanvasOnClick> self = this;
  // The event reports only later changes, so the present figure is set by the call above. The
  // listener checks that this object and its text still exist before writing.
  coinListener_ = Coins::Changed().AddListener([self](int held) {
    if (self && self->coinNum) self->coinNum->text = std::to_string(held);
  });
  progress = &Child(root, "StepPanel/Progress");
  // With 0 this only shows the first marker; no scores are read yet.
  ProgressShow(0);
  cloud = &Child(root, "CloudMove");

  setLanguageText = &TextOf(Child(root, "SetPanel/GlobalSet/bg/Text"));
  languageSetNum = canvaGameData->setLanguageNum;
  if (languageSetNum < 0 || languageSetNum >= static_cast<int>(languageTxet.size())) {
    // A save from elsewhere may name no language of ours: show the one the texts use.
    const auto inUse = std::find(language.begin(), language.end(), Localization::Get().language());
    const int shown = inUse != language.end() ? static_cast<int>(inUse - language.begin()) : 2;
    Log::Error("HUD: language number " + std::to_string(languageSetNum) + " is not one of ours; showing " +
               language[static_cast<size_t>(shown)]);
    languageSetNum = shown;
  }
  setLanguageText->text = LanguageTitle(static_cast<size_t>(languageSetNum));

  // ShowDaily searches below menuPanel, so this is set before that call.
  menuPanel = &Child(root, "MenuPanel");
  UiEffect();
  ShowDaily();
}

// ---------------------------------------------------------------- main screen

void CanvasOnClick::AdaptUI() {
  aspectRatio = static_cast<float>(Screen::height()) / static_cast<float>(Screen::width());
  // Rounded to two decimals before the comparison: 2340 by 1080 gives 2.17 and is fitted as a tall
  // screen, 1920 by 1080 gives 1.78 and is not. A ratio of 2.004 rounds to exactly 2 and also
  // stays as it is.
  aspectRatio = static_cast<float>(std::nearbyint(static_cast<double>(aspectRatio) * 100.0) / 100.0);
  Log::Info(ShortestFloat(aspectRatio));
  if (aspectRatio > 2.0f) {
    if (!plateCanvas) throw MissingReferenceError("CanvasOnClick: no plateCanvas to fit to a tall screen");
    // The factor means something only to a scaler that blends width and height; an
    // expanding one would ignore it.
    auto& scaler = Part<CanvasScaler>(*plateCanvas, "canvas scaler");
    scaler.screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    scaler.matchWidthOrHeight = 0.4f;
  }
}

void CanvasOnClick::UiEffect() {
  GameObject& root = *gameObject();
  GameObject& back = Child(root, "TimeRewardPanel/Back");
  Ref<GameObject> collect = &Child(back, "noThanks");
  // The refusal button starts growing only when the panel has finished opening, so it reaches full
  // size two seconds after the start: 0.5 for the panel and 1.5 for itself. The reference is
  // tested because the button may be gone by then.
  DOScale(&back, 1.0f, 0.5f).SetEase(Ease::OutBack).OnComplete([collect] {
    if (collect) DOScale(collect.get(), 1.0f, 1.5f).SetEase(Ease::OutBack);
  });
  GameObject& menu = Child(root, "MenuPanel");
  DOScale(&Child(menu, "Request"), 1.0f, 1.0f).SetEase(Ease::OutBack);
  DOScale(&Child(menu, "Build"), 1.0f, 2.0f).SetEase(Ease::OutBounce);
  DOLocalMoveY(&Child(menu, "StartBtn"), kStartButtonY, 1.0f).SetEase(Ease::OutBack);
  DOScale(&Child(menu, "Shop"), 1.0f, 2.0f).SetEase(Ease::OutBounce);
}

// The coin event lives longer than the scene; without this, every reload would leave one more dead
// listener registered.
void CanvasOnClick::OnDestroy() { Coins::Changed().RemoveListener(coinListener_); }

void CanvasOnClick::RefreshCoinText() {
  if (!coinNum) {
    Log::Error("HUD: no coin text to show the coins on");
    return;
  }
  // The director's record stands in while this object has not been given its own.
  const GameData* data =
      canvaGameData ? canvaGameData : (GameManager::gmInstence ? GameManager::gmInstence->gameData : nullptr);
  if (!data) {
    Log::Error("HUD: no game record to show the coins of");
    return;
  }
  coinNum->text = std::to_string(data->coinNum);
}

// ---------------------------------------------------------------- start of an order

bool CanvasOnClick::IsStarting(const char* what) const {
  // True only in the half second between the tap on the start button and StartUi. A view opened in
  // that gap would be open when StartUi hides the menu and moves the camera. Callers ask only when
  // opening, so closing a view is not held up.
  if (!startTaken_ || orderOpen_) return false;
  Log::Info(std::string("HUD: the order is starting; ") + what + " waits");
  return true;
}

void CanvasOnClick::StartOnClick() {
  // One order per scene: a second tap before the step panel is up starts nothing more.
  if (startTaken_) {
    Log::Info("HUD: the order has already been started");
    return;
  }
  // Set before anything else happens and not cleared in this class's handlers; the next order
  // starts with the object of a newly loaded scene.
  startTaken_ = true;
  // The animation belongs to whichever button was pressed. With nothing selected, or a button
  // without an animator, the order starts all the same.
  if (GameObject* pressed = EventSystem::currentSelectedGameObject())
    if (auto* animator = pressed->GetComponent<Animator>()) animator->SetTrigger("Start");
  if (SoundManager* s = Sounds()) s->PlayBtnCutSound();
  cloud->SetActive(false);
  BannerControll(false);
  // StartUi follows after half a second and OpenModel after another half, so the plate canvas
  // opens about one second after the tap.
  Invoke(
      "StartUi", [this] { StartUi(); }, 0.5f);
}

void CanvasOnClick::StartUi() {
  GameManager& director = Director();
  director.customer->SetActive(false);
  menuPanel->SetActive(false);
  coinPos->SetActive(false);
  Child(*gameObject(), "StepPanel").SetActive(true);
  // Ends the gap that IsStarting reports.
  orderOpen_ = true;
  director.CameraMove(0);
  plateModel->SetActive(true);
  Invoke(
      "OpenModel", [this] { OpenModel(); }, 0.5f);
}

void CanvasOnClick::OpenModel() {
  plateCanvas->SetActive(true);
  // Before this point Next finds no open stage at step 0, so an early tap cannot skip stage one.
  stageOneOpen_ = true;
  if (Director().isFirstDay) GuideShow(0);
}

// ---------------------------------------------------------------- stage flow

bool CanvasOnClick::NextHasAStageToClose() const {
  // Each step asks the object that runs its stage whether it is open; a board or slider that does
  // not exist counts as closed.
  switch (steps) {
    case 0:
      return stageOneOpen_;
    case 1: {
      // The board takes a moment to arrive after stage one; until it is there, stage two
      // has not begun.
      const PartTwoChopOnTrigger* chop = PartTwoChopOnTrigger::instence.get();
      return chop && chop->isOpen();
    }
    case 2: {
      const PartThreeSlider* slider = PartThreeSlider::instence.get();
      return slider && slider->isOpen();
    }
    default:
      return true;  // nothing to close; only the sound and the save
  }
}

void CanvasOnClick::NextOnClick() {
  // Each stage is closed once, and only once it has been shown: a quick second tap, or the
  // automatic close of a stage already closed, finds nothing open and does nothing.
  if (!NextHasAStageToClose()) {
    Log::Info("HUD: Next has no open stage to close (step " + std::to_string(steps) + ")");
    return;
  }
  PointSound();
  GameManager& director = Director();
  switch (steps) {
    case 0:
      // Cleared first, so another call while steps is still 0 finds stage one closed.
      stageOneOpen_ = false;
      BannerControll(true);
      plateCanvas->SetActive(false);
      OpenCloseNextBtn(false);
      director.PartOneToNext();
      steps = 1;
      break;
    case 1: {
      // Moved on before the board is called, so a Next arriving from within those calls is judged
      // by the slider and not by the board again.
      steps = 2;
      // Needs no null check: NextHasAStageToClose returned true for step 1 only because the board
      // exists and is open.
      PartTwoChopOnTrigger& chop = *PartTwoChopOnTrigger::instence;
      chop.PartTwoCount();
      chop.IsNextPart();
      break;
    }
    case 2: {
      if (PartThreeSlider* slider = PartThreeSlider::instence.get())
        slider->PartThreeCount();
      else
        Log::Error("HUD: no slider to score stage three");
      // Draws its marker from the third entry of eachPart, so the slider's count has to run before
      // it.
      ProgressShow(3);
      if (PartTwoChopOnTrigger* chop = PartTwoChopOnTrigger::instence.get())
        chop->CutSandwich();
      else
        Log::Error("HUD: no chopping board to cut the sandwich");
      director.CameraMove(6);
      Child(*gameObject(), "StepPanel").SetActive(false);
      // Back at step 0 with stageOneOpen_ still false, so further taps on Next do nothing.
      steps = 0;
      break;
    }
    default:
      break;
  }
  // Reached after every stage that was closed, so progress is saved stage by stage. A refused tap
  // returns earlier and saves nothing.
  director.SaveData();
}

// finished is the number of stages done, 0 to 3. It shows the marker of the stage to come and
// gives the one just finished its score. After stage one, child 1 is shown and child 0 is scored;
// after stage three there is no fourth marker, so child 2 is both.
void CanvasOnClick::ProgressShow(int finished) {
  GameObject& markers = *progress;
  GameObject& shown = ChildAt(markers, finished == 3 ? 2 : finished);
  shown.SetActive(true);
  if (finished == 0) return;

  // Each finished stage keeps its marker: a gold star for 3 (the first child, the
  // imperfect look, hidden), otherwise that child with one of its looks on: silver for 2,
  // bronze for 1, a cross for 0.
  const int k = finished - 1;
  const std::vector<int>& scores = Director().gameData->eachPart;
  // A list too short to hold this stage counts as score 0.
  int score = k < static_cast<int>(scores.size()) ? scores[static_cast<size_t>(k)] : 0;
  if (score < 0 || score > 3) {
    Log::Error("HUD: stage " + std::to_string(k + 1) + " has score " + std::to_string(score) + "; shown as a miss");
    score = 0;
  }
  GameObject& marker = ChildAt(markers, k);
  marker.SetActive(true);
  GameObject& imperfect = ChildAt(marker, 0);
  imperfect.SetActive(score < 3);
  // Score 2 turns on child 0, score 1 child 1 and score 0 child 2. For score 3 the index would be
  // -1, which matches no child.
  for (int i = 0; i < imperfect.childCount(); ++i) imperfect.GetChild(i)->SetActive(i == 2 - score);
  for (int i = 1; i < marker.childCount(); ++i) marker.GetChild(i)->SetActive(score == 3);
}

// Markers before stage are left alone and keep the look of their score. The one for stage is shown
// with all its children off, and those after it are hidden.
void CanvasOnClick::ProgressRunning(int stage) {
  GameObject& markers = *progress;
  for (int k = stage; k < markers.childCount(); ++k) {
    GameObject& marker = ChildAt(markers, k);
    marker.SetActive(k == stage);
    for (int i = 0; i < marker.childCount(); ++i) marker.GetChild(i)->SetActive(false);
  }
}

void CanvasOnClick::OpenCloseNextBtn(bool isOpen) {
  GameObject& next = Child(*gameObject(), "StepPanel/Next");
  // Taps count only while it is out: a shrinking button closes nothing more.
  if (auto* button = next.GetComponent<Button>()) button->SetInteractable(isOpen);
  DOScale(&next, isOpen ? 1.0f : 0.0f, 0.5f);
}

void CanvasOnClick::BannerControll(bool isOpen) {
  // A false isAdmob means Pangle here, even if Start settled on neither network. Without a
  // controller the call is logged and the game goes on without a change to the banner.
  if (!isAdmob) {
    PangolinController* pangle = PangolinController::_pangolinController.get();
    if (!pangle) {
      Log::Error("HUD: no Pangle controller for the banner");
      return;
    }
    if (isOpen)
      pangle->LoadExpressBannerAd();
    else
      pangle->DisposeBanner();
    return;
  }
  AdManager* admob = AdManager::adInHere.get();
  if (!admob) {
    Log::Error("HUD: no AdMob controller for the banner");
    return;
  }
  if (isOpen)
    admob->ShowBanner();
  else
    admob->HideBanner();
}

void CanvasOnClick::HomeOnClick() {
  // Starting an order took the banner away, and it comes back only when stage one is closed.
  // Leaving before that would otherwise carry the missing banner into the reloaded scene.
  BannerControll(true);
  SceneLoader::LoadScene("Game");
}

void CanvasOnClick::ReloadScene() { SceneLoader::LoadScene("Game"); }

// ---------------------------------------------------------------- shop, build view, coin advert

void CanvasOnClick::OpenShop(bool isOpen) {
  if (isOpen && IsStarting("the skin shop")) return;
  PointSound();
  Director().CameraMove(isOpen ? 5 : 4);
  Child(*gameObject(), "Shop/Plane").SetActive(isOpen);
  menuPanel->SetActive(!isOpen);
}

// Opening and closing share this one path: the build parts follow isOpen, while the menu, the skin
// platform and the main light take the opposite state. A missing platform or light is logged and
// the rest still switches.
void CanvasOnClick::OpenBuild(bool isOpen) {
  if (isOpen && IsStarting("the build view")) return;
  PointSound();
  GameManager& director = Director();
  if (isOpen) {
    // The cloud must be active before its animator gets the trigger below. On closing it is still
    // active from the opening.
    cloud->SetActive(true);
    director.CameraMove(3);
    // The pan control comes on half a second after the camera is sent to the build view. The name
    // given here is what the closing branch cancels by.
    Invoke(
        "CameraMove", [this] { CameraMove(); }, 0.5f);
  } else {
    // Closed before the pan control came on: it must not come on in the main view.
    CancelInvoke("CameraMove");
    director.CameraMove(4);
  }
  Trigger(*cloud, "MoveIn");

  Child(*gameObject(), "BuildPanel").SetActive(isOpen);
  menuPanel->SetActive(!isOpen);
  if (SkinController* skins = SkinController::instence.get(); skins && skins->skinPlane)
    skins->skinPlane->SetActive(!isOpen);
  else
    Log::Error("HUD: no skin platform to hide behind the build view");
  if (GameObject* light = GameObject::FindByName("MainLight"))
    Part<Light>(*light, "light").SetEnabled(!isOpen);
  else
    Log::Error("HUD: no \"MainLight\" to switch for the build view");
  build->SetActive(isOpen);
}

void CanvasOnClick::CameraMove() {
  Camera* camera = Camera::main();
  if (!camera) throw MissingReferenceError("CanvasOnClick: no main camera for the build view");
  // The namespace is needed: inside this method the plain name CameraMove means the method itself,
  // not the camera component.
  Part<bistrova::CameraMove>(*camera->gameObject(), "build-view camera control").SetEnabled(true);
}

void CanvasOnClick::OpenCloseAdPanel(bool isAdOpen) {
  if (isAdOpen && IsStarting("the coin advert")) return;
  PointSound();
  Child(*gameObject(), "AdPanel").SetActive(isAdOpen);
}

// Only asks for the advert; nothing is paid out here.
void CanvasOnClick::WatchAdGetReward(const std::string& Type) {
  if (Middleware* ads = Middleware::adInhere.get())
    ads->ShowRewardAd(Type);
  else
    Log::Error("HUD: no ad façade; the \"" + Type + "\" advert is not requested");
}

// ---------------------------------------------------------------- daily panel and timed reward

void CanvasOnClick::ShowDaily() {
  GameObject& daily = Child(*menuPanel, "Daily");
  TextOf(Child(daily, "Day/DayText")).text = std::to_string(canvaGameData->levelNum);
  // orderCount may be saved as 4, which starts the row again at 0. With 3, the first three slots
  // are marked as done and the fourth one glows.
  int done = canvaGameData->orderCount;
  if (done > 3) done = 0;  // a finished cycle shows as a new one
  if (done < 0) done = 0;
  for (int i = 0; i < done; ++i) {
    GameObject& slot = ChildAt(daily, i);
    ChildAt(slot, 0).SetLocalScale({0.4f, 0.4f, 0.4f});
    ImageOf(slot).color = kDayDone;
  }
  // The slot right after the finished ones holds the order to play next. Its second child is faded
  // to full opacity eight times at half a second each, so it pulses for four seconds.
  Ref<Image> glow = &ImageOf(ChildAt(ChildAt(daily, done), 1));
  Color to = glow->color;
  to.a = 1;
  DOColor(
      glow.get(), [glow] { return glow->color; }, [glow](Color c) { glow->color = c; }, to, 0.5f)
      .SetLoops(8, LoopType::Restart);
}

void CanvasOnClick::ShowTimeReward() {
  if (isNewIn) return;
  GameObject& root = *gameObject();
  timeRewardPanel = &Child(root, "TimeRewardPanel");
  timeRewardPanel->SetActive(true);
  OnHookIncome* income = OnHookIncome::instence.get();
  if (!income) Log::Error("HUD: no idle-income ticker; the timed reward shows nothing");
  // Uses the same rounding as the payment in TimeReward, so the figure shown matches what an
  // unchanged income pays without the advert.
  const int amount = income ? WholeCoins(income->num) : 0;
  TextOf(Child(*timeRewardPanel, "Back/rewardNum")).text = "+" + std::to_string(amount);
  TextOf(Child(root, "BuildPanel/TimeReward/levelCoin")).text = "+2";
  TextOf(Child(root, "BuildPanel/TimeReward/levelNum")).text = std::to_string(Director().gameData->buildAllLevelNum);
  // Set last, after every part has been found and filled.
  isNewIn = true;
}

void CanvasOnClick::TimeReward(bool isAd) {
  // The panel takes a moment to close; a second press must not pay again.
  if (timeRewardTaken_) return;
  timeRewardTaken_ = true;
  PointSound();
  GameManager& director = Director();
  GameData& data = *director.gameData;
  if (OnHookIncome* income = OnHookIncome::instence.get()) {
    // Doubled before rounding, which can differ from doubling the figure shown: an income of 2.5
    // is shown as 2 but pays 5 with the advert.
    if (isAd) income->num *= 2;
    // Earn announces the new total, so the coin text updates without a call from here.
    Coins::Earn(data, WholeCoins(income->num));
    income->MarkCollected();
  } else {
    Log::Error("HUD: no idle-income ticker; the timed reward pays nothing");
  }
  // Goes into the same save as the coins just paid, so the file gets both changes together.
  data.time = 0;
  director.SaveData();

  GameObject& panel = Child(*gameObject(), "TimeRewardPanel");
  DOScale(&Child(panel, "Back"), 0.0f, 0.5f).SetEase(Ease::InBack);
  // Waits as long as the shrinking takes, then switches the panel off.
  Invoke(
      "timeUi", [this] { timeUi(); }, 0.5f);
  DOScale(&Child(*menuPanel, "Request"), 1.0f, 0.5f).SetEase(Ease::OutBack);
}

void CanvasOnClick::timeUi() { Child(*gameObject(), "TimeRewardPanel").SetActive(false); }

// ---------------------------------------------------------------- tutorial pointer

void CanvasOnClick::GuideShow(int step) {
  // Step 0 points at the ingredient list, 1 shows the folding gesture and 2 the cutting gesture;
  // other numbers do nothing.
  switch (step) {
    case 0:
      StartCoroutine(GuideFinger());
      break;
    case 1: {
      GameObject& finger = Child(*gameObject(), "finger");
      finger.SetActive(true);
      Trigger(finger, "Fold");
      // The folding finger is hidden after two seconds by a timer, whereas the other two gestures
      // are ended by their own coroutines.
      Invoke(
          "CloseFinger", [this] { CloseFinger(); }, 2.0f);
      break;
    }
    case 2: {
      GameObject& finger = Child(*gameObject(), "finger");
      finger.SetActive(true);
      Trigger(finger, "Cut");
      StartCoroutine(GuideFinger1());
      break;
    }
    default:
      break;
  }
}

Routine CanvasOnClick::GuideFinger() {
  GameObject& content = Child(*plateCanvas, "Image/FoodList/Viewport/Content");
  // The hint is the second child of the first entry in the ingredient list, so the list must be
  // filled before the tutorial starts.
  Ref<GameObject> hint = &ChildAt(ChildAt(content, 0), 1);
  Ref<GameObject> pointer = &Child(*plateCanvas, "finger");
  hint->SetActive(true);
  Trigger(*hint, "DragFood");
  // The hint on the ingredient shows for three seconds, then the finger dragging to the plate for
  // two.
  co_await WaitForSeconds{3.0f};
  hint->SetActive(false);
  pointer->SetActive(true);
  Trigger(*pointer, "DragFoodToPlate");
  co_await WaitForSeconds{2.0f};
  pointer->SetActive(false);
}

Routine CanvasOnClick::GuideFinger1() {
  Ref<GameObject> finger = &Child(*gameObject(), "finger");
  // GuideShow has already started the first cut. It gets one second, then the loop plays two more
  // of a second each, so the finger cuts three times and disappears after three seconds.
  co_await WaitForSeconds{1.0f};
  for (int i = 0; i < 2; ++i) {
    // Hidden and shown again, so the gesture plays from its start.
    finger->SetActive(false);
    finger->SetActive(true);
    Trigger(*finger, "Cut");
    co_await WaitForSeconds{1.0f};
  }
  finger->SetActive(false);
}

void CanvasOnClick::CloseFinger() { Child(*gameObject(), "finger").SetActive(false); }

}  // namespace bistrova
