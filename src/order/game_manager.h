#pragma once
// The order director: one per game scene. Holds the shared record for every other
// controller, draws the order, lays out the dishes, moves the camera between its
// stations and carries the plate from the dishes to the chopping board.
#include <vector>

#include "core/game_data.h"
#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/resources.h"

namespace bistrova {

class Animator;
class PartTwoChopOnTrigger;

class GameManager : public Behaviour {
 public:
  // Holder of the ingredient models while they are dragged.
  Ref<GameObject> parentTransform;
  // Root of the 3D set: "PlatePos", "ChopPart", "SettlePallet", "winEffect".
  Ref<GameObject> allModel;
  // The order's dishes become its children, in order.
  Ref<GameObject> plate;
  // The dish layout of this order (a child of "PlatePos").
  Ref<GameObject> platePosition;
  bool isUp = false;
  bool isTrigger = false;
  // The six customer templates, numbered 0 to 5.
  std::vector<const Prefab*> allHumanModel;
  Ref<GameObject> customer;
  Ref<GameObject> customerPos;
  std::vector<Ref<Animator>> customerAnima;
  bool isFirstDay = false;
  // The serving board of the chosen skin, taken at serving time.
  Ref<GameObject> pallet;
  // Root of the interface ("MenuUI").
  Ref<GameObject> menu;
  // Camera stations: the children's local poses.
  Ref<GameObject> camAngle;
  int numCount = 0;
  int plateChildNum = 0;
  // The process-wide record (GameData::Shared()).
  GameData* gameData = nullptr;
  static Ref<GameManager> gmInstence;
  // The save file has been read into the record in this run.
  static bool recordLoaded;
  float dotNum = 0;

  static constexpr float kCameraMoveSeconds = 0.8f;

  void Awake() override;
  void Start() override;

  void LoadData();
  void InitData();
  void SaveData();

  // Stage one: every dish holds an ingredient; the check after a placement ("Full") or
  // the close of the stage ("UnFull"); the stage's score.
  bool PlateGetChild();
  void AddDragComponent(const std::string& condition);
  void PartOneSettleCount();
  // What stage one scores with the plate as it is now.
  int PartOneScore();
  // A placed ingredient has been taken off a dish: the stage is open again.
  void DishEmptied();

  void RandomClientRequest();
  void CameraMove(int steps);
  void PartOneToNext();
  void InvokeNext();
  void EachPartJudge(int part, int score);
  void SettleCustomerEmotion();
  // The customer queue: built on the first frame, waiting animators, moved on at settlement.
  void SetCustomerLineUp();
  void SetCustomerAnima();
  void SetAnima();

 private:
  PartTwoChopOnTrigger* Chop();
  // This start found progress to keep: a save file that reads, or the record of an earlier
  // game scene of this run.
  bool savedProgress_ = false;
};

}  // namespace bistrova
