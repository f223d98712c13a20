#pragma once
// Behaviours on the states of a customer's animation graph. StateControll sits on the
// grade reactions: when the reaction has played, the front customer takes the sandwich.
// HoldControll only reports that its state ended.
#include "platform/animator.h"

namespace bistrova {

class StateControll : public StateMachineBehaviour {
 public:
  void OnStateExit(Animator& animator) override;
};

class HoldControll : public StateMachineBehaviour {
 public:
  void OnStateExit(Animator& animator) override;
};

}  // namespace bistrova
