#include "order/part_three_slider.h"

namespace bistrova {

Ref<PartThreeSlider> PartThreeSlider::instence;

void PartThreeSlider::Awake() { instence = this; }
void PartThreeSlider::Start() {}
void PartThreeSlider::OnSpeedChanged(float) {}
void PartThreeSlider::CamMove() {}
void PartThreeSlider::PartThreeCount() {}

}  // namespace bistrova
