#pragma once
// The game scene's interface controller, on the root "MenuUI": the main screen, the step
// panel of the cooking stages, settlement, daily panel and timed reward, the tutorial
// pointer, the settings' language switch and the handlers of the HUD buttons.
#include <array>
#include <string>
#include <vector>

#include "core/game_data.h"
#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/resources.h"
#include "platform/routine.h"
#include "platform/ui/graphic.h"

namespace bistrova {

class CanvasOnClick : public Behaviour {
 public:
  // --- scene references
  Ref<GameObject> plateCanvas;             // stage one's ingredient canvas
  Ref<GameObject> plateModel;              // stage one's plate model
  Ref<GameObject> build;                   // shown only while the build view is open
  std::vector<const Prefab*> settleEmoji;  // 15 emoji templates, three groups of five
  Ref<GameObject> emojiUi;                 // settlement emoji area; first five children are placeholders

  // --- taken at start
  Ref<GameObject> progress;         // "StepPanel/Progress"
  Ref<Text> coinNum;                // "Coin/coinNum"
  Ref<GameObject> timeRewardPanel;  // "TimeRewardPanel"
  int settleNum = 0;
  Ref<GameObject> coinPos;    // "Coin"
  Ref<GameObject> cloud;      // "CloudMove"
  static bool isNewIn;        // the timed-reward panel was shown in this process
  Ref<Text> setLanguageText;  // "SetPanel/GlobalSet/bg/Text"
  std::array<std::string, 3> language{"Chinese", "Arabic", "English"};
  std::array<std::string, 3> languageTxet{"简体中文", "بالعربية", "English"};
  // The name the switch shows for language index: a reader of Traditional characters sees
  // the Chinese texts in them, and the name written so.
  const std::string& LanguageTitle(size_t index) const;
  int languageSetNum = 0;
  Ref<GameObject> menuPanel;  // "MenuPanel"
  float aspectRatio = 0;
  static Ref<CanvasOnClick> instence;
  GameData* canvaGameData = nullptr;
  static bool isAdmob;
  std::vector<Ref<GameObject>> coinsImage;
  Ref<GameObject> settle;  // "Settle"
  std::string emojiName;
  float num = 0;
  int steps = 0;
  Ref<GameObject> dayPanel;  // "SettleDayPanel"
  Ref<GameObject> back;      // "SettleDayPanel/back"
  Ref<GameObject> coinBling;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // --- main screen and stage flow
  void AdaptUI();
  void UiEffect();
  void StartOnClick();
  void StartUi();
  void OpenModel();
  void NextOnClick();
  void ProgressShow(int steps);
  // Stage `stage` (0 to 2) shows as running again, the later markers hidden: a stage that
  // looked finished has been opened again.
  void ProgressRunning(int stage);
  void OpenCloseNextBtn(bool isOpen);
  void BannerControll(bool isOpen);
  void HomeOnClick();
  void ReloadScene();
  void OpenShop(bool isOpen);
  void OpenBuild(bool isOpen);
  void CameraMove();
  void OpenCloseAdPanel(bool isAdOpen);
  void WatchAdGetReward(const std::string& Type);

  // --- settlement and rewards
  void CountScore();
  void Settle();
  void EmojiUiShow();
  void SettleOnClick(bool isAd);
  Routine EmojiSettle();
  void SettleDayPanelShow();
  void GetReward(const std::string& Type);
  Routine CoinFly();

  // --- daily panel and timed reward
  void ShowDaily();
  void ShowTimeReward();
  void TimeReward(bool isAd);
  void timeUi();

  // --- tutorial pointer
  void GuideShow(int step);
  Routine GuideFinger();
  Routine GuideFinger1();
  void CloseFinger();

  // --- settings
  void SetLanguage(int direction);
  void OpenCloseSetting(bool isOpen);
  void PlaySound();

  // The HUD coin text shows the record's coins; it follows every change from then on.
  void RefreshCoinText();

  // Whether the stage that Next would close now (by `steps`) is open and not closed yet.
  bool NextHasAStageToClose() const;

 private:
  // Between the start tap and the step panel: the main screen stays, but takes no taps.
  bool IsStarting(const char* what) const;
  bool startTaken_ = false;       // the start button has been taken in this scene
  bool orderOpen_ = false;        // the step panel has replaced the main screen
  bool stageOneOpen_ = false;     // the ingredients are out and stage one not yet closed
  bool timeRewardTaken_ = false;  // the timed reward of this HUD has been paid
  bool settlementPaid_ = false;   // this HUD's order has been paid
  size_t coinListener_ = 0;       // on Coins::Changed()
};

}  // namespace bistrova
