/*
 * When a state of the customer's animation graph ends, this tells the front customer's animator to
 * take the sandwich and the chopping board's controller to finish the handover. Neither step
 * depends on the other.
 */
#include "order/customer_states.h"

#include "order/game_manager.h"
#include "order/part_two_chop_on_trigger.h"
#include "platform/log.h"

namespace bistrova {

namespace {
constexpr int kTakesSandwich = 4;
}  // namespace

void StateControll::OnStateExit(Animator& /*animator*/) {
  Log::Info("动画结束");
  GameManager* director = GameManager::gmInstence.get();
  // The list can be empty, and its front entry null, when a customer has no animator.
  Animator* front = director && !director->customerAnima.empty() ? director->customerAnima.front().get() : nullptr;
  if (front)
    front->SetInteger("stateNum", kTakesSandwich);
  else
    Log::Error("StateControll: no front customer animator; he keeps his reaction pose");
  if (PartTwoChopOnTrigger* chop = PartTwoChopOnTrigger::instence.get())
    chop->SettleHumanStateFinish();
  else
    Log::Error("StateControll: no chopping board controller; the sandwich is not handed over");
}

void HoldControll::OnStateExit(Animator& /*animator*/) { Log::Info("动画结束"); }

}  // namespace bistrova
