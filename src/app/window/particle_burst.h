#pragma once
// Where the particles of a burst are at a moment, worked out from the burst's seed alone so
// every frame (and every run) draws the same burst.
#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "platform/particles.h"

namespace bistrova::window {

struct Particle {
  Vec3 position;  // in the space of toSpace (world, or canvas pixels)
  Color color;
  float size;
};

struct BurstParams {
  int count = 24;
  float lifetime = 0.8f;
  float speed = 3.0f;
  float spread = 180.0f;
  float gravity = 4.0f;
  float size = 0.12f;
  Color startColor;
  Color endColor;
  bool loop = false;
  uint32_t seed = 0;

  static BurstParams From(const ParticleSystem& ps);
};

// Particles alive t seconds after Play. toSpace maps the emitter's local space (velocity
// in local units); planar bursts (interface) spread within the local XY plane and fall
// along local -y, 3D bursts spread in a cone around local +y and fall along space -y.
void BurstParticles(const BurstParams& p, double t, const Mat4& toSpace, bool planar, std::vector<Particle>& out);

}  // namespace bistrova::window
