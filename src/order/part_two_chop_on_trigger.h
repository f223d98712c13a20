#pragma once
// The chopping board: stacks the ingredients folded onto it, lays the top slice, cuts
// the sandwich into halves, presents them and hands the sandwich to the customer.
#include <functional>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/tween.h"

namespace bistrova {

class PartTwoChopOnTrigger : public Behaviour {
 public:
  Vec3 foodPosition{0, 0.002f, 0};  // offset of one layer of the stack, board space
  Ref<GameObject> toast;
  Ref<GameObject> sauce;
  Ref<GameObject> food;
  std::string sauceName;
  Ref<GameObject> cutModel;       // children 0 and 1 collect the two halves
  Ref<GameObject> sandwichAngle;  // six poses for the halves
  int partTwoCountNum = 0;
  std::vector<Ref<GameObject>> cutPartOne;
  std::vector<Ref<GameObject>> cutPartTwo;
  static Ref<PartTwoChopOnTrigger> instence;

  static constexpr float kToastDropSeconds = 1.0f;
  static constexpr float kFoldSeconds = 0.5f;

  void Awake() override;
  void Start() override;
  void OnTriggerEnter(Collider& other) override;

  bool IsAllFoodBeenFold();
  void PartTwoCount();
  void IsNextPart();
  void CutSandwich();
  void SeparateSandwich(int num1, int num2);
  void SettleSandwich();
  void SettleHumanStateFinish();

  bool isCut() const { return isCut_; }
  // The board is in place and the top slice not yet asked for: what Next would close now.
  bool isOpen() const { return started() && !isClosed_; }

 private:
  // Both halves to poses num1 and num2; done runs when half 1 has turned into place.
  void MoveHalves(int num1, int num2, float seconds, Ease ease, std::function<void()> done);
  // The halves have settled on the serving board: grade, reaction, camera.
  void SettleFinish();

  bool isClosed_ = false;
  bool isCut_ = false;
  bool isServed_ = false;
};

}  // namespace bistrova
