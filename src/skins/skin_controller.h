#pragma once
// The skin shop: a paid random unlock of skins in pages of nine, and the stored selection.
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/ui/graphic.h"

namespace bistrova {

class Button;
class ScrollRect;

// The unlocked items of one skin page, stored as JSON {"unLockData":[...]}.
struct SkinData {
  std::vector<int> unLockData;
  std::string ToJson() const;
  // A missing member leaves the list empty. False (out untouched) when the text is not a
  // page at all: not JSON, not an object, or a list that is not of integers. Items outside
  // the page or listed twice are dropped with an error line, so a damaged list can never
  // count as full while items are still locked.
  static bool TryFromJson(const std::string& json, SkinData& out);
  // As TryFromJson; text that is not a page is logged and read as an empty page.
  static SkinData FromJson(const std::string& json);
};

// The selected skin and its preference key.
class SaveData {
 public:
  static int finalPick;
  static void GetCurSkin();
  static void SetNewData(int NewPick);
};

class SkinController : public Behaviour {
 public:
  static constexpr int kItemsPerPage = 9;
  static constexpr int kUnlockPrice = 3000;
  // Pages with fewer unlocked items than this after a draw get the flashing show.
  static constexpr int kShowBelowCount = 6;
  static constexpr float kFlashSeconds = 0.15f;
  static constexpr float kRevealSeconds = 0.1f;

  Ref<GameObject> _drawMask;
  Ref<ScrollRect> _curRect;
  SkinData defaultSkinData;
  std::vector<SkinData> planeData;
  static Ref<SkinController> instence;
  int nowIndex = 0;
  int _unLockRandom = 0;
  Ref<Button> _planeUnLockBtn;
  Ref<GameObject> skinPlane;
  Ref<Text> coinNum;
  int money = 0;
  int _random = 0;
  bool isAllUnlock = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void RefreshCoinButton();
  void SelectStairSkin(bool isOn);
  Routine UnlockSkin();
  void RefreshList();
  void ShowUnlockSkin(int index, int target);
  void UnLockNewSkin(int unLockList);
  int RandomResult(const std::vector<int>& list);
  void SaveUnlockSkin(int index, int result);
  int RandomNumber(const std::vector<int>& list);

  // The preference key of a page's unlock list.
  static std::string PageKey(int page);

 private:
  GameObject* Page(int page) const;
  GameObject* RandomPage() const;
  GameObject* Item(int page, int item) const;
  bool PageFull(int page) const;
  void SetBling(int item, bool on);
  void SetUnlockInteractable(bool on);
  void ShowCoins(int held);
  size_t coinListener_ = 0;  // on Coins::Changed()
};

}  // namespace bistrova
