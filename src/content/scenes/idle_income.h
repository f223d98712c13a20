#pragma once
// Idle income in the game scene: the offline keeper, and the ticker that lives for the
// whole run (the copy a later scene makes removes itself).
namespace bistrova::content {

// Build after the director: the keeper measures the time away as it is created.
void BuildIdleIncome();

}  // namespace bistrova::content
