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

  static constexpr float kServeDelay = 1.5f;

  void Awake() override;
  void Start() override;
  void OnSpeedChanged(float newValue);
  void CamMove();
  void PartThreeCount();

  // Stage three has been closed, by the slider's end or by Next; it closes once per order.
  bool isOver() const { return isOver_; }
  // The knife panel is up and stage three not yet closed: what Next would close now.
  bool isOpen() const;

 private:
  bool isOver_ = false;
};

}  // namespace bistrova
