#pragma once
// Stage three: a one-way slider; reaching its end cuts the sandwich with full marks.
#include "platform/behaviour.h"
#include "platform/object.h"

namespace bistrova {

class Slider;
class ParticleSystem;

class PartThreeSlider : public Behaviour {
 public:
  Ref<Slider> slider;
  float maxValue = 0.1f;
  Ref<ParticleSystem> blowParticle;
  static Ref<PartThreeSlider> instence;
  float partThreeCountNum = 0;

  void Awake() override;
  void Start() override;
  void OnSpeedChanged(float newValue);
  void CamMove();
  void PartThreeCount();
};

}  // namespace bistrova
