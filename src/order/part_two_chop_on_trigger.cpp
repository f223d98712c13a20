#include "order/part_two_chop_on_trigger.h"

namespace bistrova {

Ref<PartTwoChopOnTrigger> PartTwoChopOnTrigger::instence;

void PartTwoChopOnTrigger::Awake() { instence = this; }
void PartTwoChopOnTrigger::Start() {}
void PartTwoChopOnTrigger::OnTriggerEnter(Collider&) {}
bool PartTwoChopOnTrigger::IsAllFoodBeenFold() { return false; }
void PartTwoChopOnTrigger::PartTwoCount() {}
void PartTwoChopOnTrigger::IsNextPart() {}
void PartTwoChopOnTrigger::CutSandwich() {}
void PartTwoChopOnTrigger::SeparateSandwich(int, int) {}
void PartTwoChopOnTrigger::SettleSandwich() {}
void PartTwoChopOnTrigger::SettleHumanStateFinish() {}

}  // namespace bistrova
