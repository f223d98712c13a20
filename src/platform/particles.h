#pragma once
// A particle effect: Play() starts a burst that the front end draws; headless runs only
// track that it played.
#include "platform/behaviour.h"
#include "platform/math.h"

namespace bistrova {

class ParticleSystem : public Behaviour {
 public:
  // Burst description.
  int count = 24;
  float lifetime = 0.8f;
  float speed = 3.0f;     // initial speed, local units per second
  float spread = 180.0f;  // cone half-angle in degrees around the object's up axis
  float gravity = 4.0f;
  float size = 0.12f;  // world units (screen-space canvases: pixels)
  Color startColor{1, 0.9f, 0.3f, 1};
  Color endColor{1, 0.5f, 0.1f, 0};
  bool loop = false;

  void Play();
  void Stop();
  bool isPlaying() const;
  // Seconds since the last Play (negative when never played).
  double sinceStart() const;
  int playCount() const { return playCount_; }
  // Deterministic seed of the current burst, for drawing.
  uint32_t burstSeed() const { return burstSeed_; }

 private:
  double startedAt_ = -1;
  bool playing_ = false;
  int playCount_ = 0;
  uint32_t burstSeed_ = 0;
};

}  // namespace bistrova
