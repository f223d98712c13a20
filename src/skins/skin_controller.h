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
  // A missing member leaves the list empty; text that is not a valid page is logged and
  // read as an empty page.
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

  void RefreshCoinButton();
  void SelectStairSkin(bool isOn);
  Routine UnlockSkin();
  void RefreshList();
  void ShowUnlockSkin(int index, int target);
  void UnLockNewSkin(int unLockList);
  int RandomResult(const std::vector<int>& list);
  void SaveUnlockSkin(int index, int result);
  int RandomNumber(const std::vector<int>& list);
};

}  // namespace bistrova
