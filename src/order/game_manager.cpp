/*
 * Runs one order from the drawing of its ingredients to the serving board. Awake binds the
 * process-wide record, and its order matters: LoadData decides whether there is progress to keep
 * and InitData acts on that. Start draws the order into the record, from which both the request
 * panel and the dishes are built, so position i means the same ingredient in each. Later stages
 * come in through CameraMove, whose step picks the camera station and, for some steps, swaps what
 * the scene shows.
 */
#include "order/game_manager.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "upgrades/camera_move.h"
#include "core/base_utils.h"
#include "core/foods_type.h"
#include "hud/canvas_on_click.h"
#include "order/part_two_chop_on_trigger.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/scene_lookup.h"
#include "platform/tween.h"
#include "platform/ui/graphic.h"
#include "skins/skin_controller.h"

namespace bistrova {

Ref<GameManager> GameManager::gmInstence;
bool GameManager::recordLoaded = false;

namespace {

constexpr SceneLookup kScene{"GameManager"};

}  // namespace

void GameManager::Awake() {
  if (!gmInstence) gmInstence = this;
  parentTransform = gameObject();
  gameData = &GameData::Shared();
  LoadData();
  InitData();
}

void GameManager::Start() {
  RandomClientRequest();
  SetCustomerLineUp();
  SetCustomerAnima();
}

void GameManager::LoadData() {
  // The first game scene of the run reads the file (over what the boot scene changed in
  // memory). After that the record is the truth: while saves fail the file is older, and
  // reading it would roll progress back; the next save that succeeds writes all of it.
  if (recordLoaded) {
    // Makes InitData keep the record: with the first-run flag missing as well, it would otherwise
    // zero the coins and level held in memory.
    savedProgress_ = true;
    return;
  }
  BaseUtils::LoadReport report;
  BaseUtils::LoadGameData(*gameData, &report);
  savedProgress_ = report.found;
  // Set even when no save was found, so a later scene does not replace this run's progress with a
  // fresh read.
  recordLoaded = true;
}

void GameManager::InitData() {
  if (PlayerPrefs::GetInt("newIn", 0) == 0) {
    if (savedProgress_) {
      // The flag lives in the preference file, which can be lost or damaged on its own;
      // a save that reads is proof enough that this is no first run.
      Log::Error("GameManager: the first-run flag \"newIn\" is not set but a save was read; keeping its progress");
    } else {
      gameData->music = 0;
      gameData->sound = 0;
      gameData->orderCount = 0;
      gameData->levelNum = 1;
      gameData->buildAllLevelNum = 0;
      gameData->coinNum = 0;
    }
    PlayerPrefs::SetInt("newIn", 1);
  }
  gameData->foodName.assign(kFoodsTypeNames.begin(), kFoodsTypeNames.end());
  isFirstDay = gameData->orderCount <= 0 && gameData->levelNum < 2;
  gameData->count = 0;
  gameData->eachPart = {0, 0, 0};
  SaveData();
}

void GameManager::SaveData() { BaseUtils::SaveGameData(*gameData); }

void GameManager::RandomClientRequest() {
  GameObject& layouts = kScene.Child(*allModel, "PlatePos");
  GameData& data = *gameData;
  // The record outlives the scene, so the last order would otherwise stay in front of the new one.
  data.foodCountNum.clear();
  if (isFirstDay) {
    data.plateNum = 2;
    data.foodCountNum = {static_cast<int>(FoodsType::apple), static_cast<int>(FoodsType::avocado)};
  } else {
    data.plateNum = RandomRange(2, 6);
    for (int i = 0; i < data.plateNum; ++i) {
      int food = RandomRange(0, kFoodsTypeCount);
      // Draws again until the food is new to this order, which ends only if there are at least as
      // many food types as dishes.
      while (std::find(data.foodCountNum.begin(), data.foodCountNum.end(), food) != data.foodCountNum.end())
        food = RandomRange(0, kFoodsTypeCount);
      data.foodCountNum.push_back(food);
    }
  }

  GameObject& grid = kScene.Child(*menu, "MenuPanel/Request/Grid");
  for (int i = 0; i < data.plateNum; ++i) {
    GameObject& slot = kScene.ChildAt(grid, i);
    slot.SetActive(true);
    auto* icon = kScene.ChildAt(slot, 0).GetComponent<Image>();
    if (!icon) throw MissingReferenceError("GameManager: request slot " + std::to_string(i) + " has no icon image");
    const std::string& name = data.foodName.at(static_cast<size_t>(data.foodCountNum[static_cast<size_t>(i)]));
    icon->sprite = Resources::LoadSprite("Foodicon/" + name);
  }

  // Layouts start at two dishes: an order of 2 uses child 0, an order of 5 uses child 3.
  platePosition = &kScene.ChildAt(layouts, data.plateNum - 2);
  const Prefab* dish = Resources::LoadPrefab("dish");
  if (!dish) throw MissingReferenceError("GameManager: no \"dish\" template");
  for (int i = 0; i < data.plateNum; ++i) {
    // New dishes are appended, so the plate must start without children for child i to be dish i;
    // PartOneBasket finds its ingredient by that index.
    Instantiate(*dish, plate.get());
    kScene.ChildAt(*plate, i).SetLocalPosition(kScene.ChildAt(*platePosition, i).localPosition());
  }
  SaveData();
  // Measured on a dish still empty: its own children plus one ingredient. Stage one reads the
  // ingredient as child 3, which fits a template of three children and a count of 4.
  plateChildNum = kScene.ChildAt(*plate, 0).childCount() + 1;
}

void GameManager::CameraMove(int steps) {
  Camera* mainCamera = Camera::main();
  if (!mainCamera) throw MissingReferenceError("GameManager: no main camera");
  GameObject* cam = mainCamera->gameObject();
  GameObject& station = kScene.ChildAt(*camAngle, steps);

  switch (steps) {
    case 6: {
      kScene.Child(*menu, "CutPanel").SetActive(false);
      kScene.Child(*allModel, "ChopPart").SetActive(false);
      GameObject& boards = kScene.Child(*allModel, "SettlePallet");
      boards.SetActive(true);
      GameObject* board = boards.GetChild(SaveData::finalPick);
      if (!board) {
        // Serving must go on: a skin without a board of its own is served on the first.
        Log::Error("GameManager: no serving board for skin " + std::to_string(SaveData::finalPick) + "; using board 0");
        board = &kScene.ChildAt(boards, 0);
      }
      pallet = board;
      pallet->SetActive(true);
      if (PartTwoChopOnTrigger* chop = Chop()) chop->SeparateSandwich(2, 3);
      SettleCustomerEmotion();
      break;
    }
    case 4: {
      // The qualified name is needed because CameraMove alone names this method here.
      if (auto* control = cam->GetComponent<bistrova::CameraMove>()) control->SetEnabled(false);
      // The main view always swings in from the build view's pose.
      GameObject& build = kScene.ChildAt(*camAngle, 3);
      DOLocalMove(cam, build.localPosition(), 0);
      DOLocalRotateQuaternion(cam, build.localRotation(), 0);
      break;
    }
    case 2:
      plate->SetActive(false);
      kScene.Child(*menu, "CutPanel").SetActive(true);
      break;
    default:
      break;
  }

  // Local poses are copied as they are, so the camera lands on the station only if its parent and
  // camAngle share one frame.
  DOLocalMove(cam, station.localPosition(), kCameraMoveSeconds);
  DOLocalRotateQuaternion(cam, station.localRotation(), kCameraMoveSeconds);
}

void GameManager::PartOneToNext() {
  // Closes and scores stage one before anything moves; this also cancels the pending automatic
  // close, which would otherwise fire during the next stage.
  AddDragComponent("UnFull");
  GameObject& path = kScene.ChildAt(*camAngle, 7);
  const Vec3 first = kScene.ChildAt(path, 0).localPosition();
  const Vec3 second = kScene.ChildAt(path, 1).localPosition();
  Ref<GameObject> board = &kScene.Child(*allModel, "ChopPart");
  Ref<GameObject> tray = plate;
  // The plate takes 0.5 s to each point, so the board appears at 1.0 s and has slid in by 2.0 s.
  // The camera starts at once and arrives at 0.8 s, before the board shows.
  DOLocalMove(tray.get(), first, 0.5f).OnComplete([tray, second, board] {
    if (!tray) return;
    DOLocalMove(tray.get(), second, 0.5f).OnComplete([board] {
      if (!board) return;
      board->SetActive(true);
      DOLocalMoveZ(board.get(), 0, 1.0f).SetEase(Ease::OutBack);
    });
  });
  CameraMove(1);
}

void GameManager::InvokeNext() {
  if (!CanvasOnClick::instence) {
    Log::Error("GameManager.InvokeNext: no interface controller to close the stage");
    return;
  }
  CanvasOnClick::instence->NextOnClick();
}

void GameManager::EachPartJudge(int part, int score) {
  auto& scores = gameData->eachPart;
  // Stages are 0 to 2, one for each score InitData clears. A stage scored twice keeps the later
  // score, as stage one does when the plate fills and again when it closes.
  if (part < 0 || static_cast<size_t>(part) >= scores.size()) {
    Log::Error("GameManager.EachPartJudge: no stage " + std::to_string(part) + "; score " + std::to_string(score) +
               " dropped");
    return;
  }
  scores[static_cast<size_t>(part)] = score;
}

void GameManager::SettleCustomerEmotion() {
  customer->SetActive(true);
  if (PartTwoChopOnTrigger* chop = Chop()) chop->SettleSandwich();
  Log::Info("结算");
}

PartTwoChopOnTrigger* GameManager::Chop() {
  // The board's controller wakes when the board first shows; serving goes on without it.
  PartTwoChopOnTrigger* chop = PartTwoChopOnTrigger::instence.get();
  if (!chop) Log::Error("GameManager: no chopping board controller; the sandwich is not presented");
  return chop;
}

}  // namespace bistrova
