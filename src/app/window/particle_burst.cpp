/*
 * Works out a burst's particles afresh for the moment asked, keeping no state between calls.
 * BurstParams::From copies the emitter's settings and seed; BurstParticles then hashes that seed
 * with each particle's index and a channel number to get its life, direction and speed, and
 * appends the living ones to out without clearing it.
 */
#include "app/window/particle_burst.h"

#include <algorithm>
#include <cmath>

namespace bistrova::window {
namespace {

// splitmix64: good spread from consecutive inputs.
uint64_t Mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

float Unit(uint64_t seed, uint64_t i, uint64_t k) {
  // The top 24 bits fit a float exactly, so the result lies in [0, 1) and never rounds up to 1.
  return static_cast<float>(Mix(seed * 0x100000001B3ull ^ (i << 8) ^ k) >> 40) / 16777216.0f;
}

}  // namespace

BurstParams BurstParams::From(const ParticleSystem& ps) {
  BurstParams p;
  p.count = ps.count;
  p.lifetime = ps.lifetime;
  p.speed = ps.speed;
  p.spread = ps.spread;
  p.gravity = ps.gravity;
  p.size = ps.size;
  p.startColor = ps.startColor;
  p.endColor = ps.endColor;
  p.loop = ps.loop;
  p.seed = ps.burstSeed();
  return p;
}

void BurstParticles(const BurstParams& p, double t, const Mat4& toSpace, bool planar, std::vector<Particle>& out) {
  // Written as negations so that a NaN time or lifetime also returns here.
  if (!(t >= 0) || !(p.lifetime > 0) || p.count <= 0) return;
  uint64_t seed = p.seed;
  if (p.loop) {
    const double cycle = std::floor(t / p.lifetime);
    t -= cycle * p.lifetime;
    // Each pass gets its own seed: with lifetime 0.8, t = 2 falls in pass 2 at 0.4 s.
    seed = Mix(seed + static_cast<uint64_t>(cycle));
  }
  const int count = std::min(p.count, 4096);
  const float spread = std::clamp(p.spread, 0.0f, 180.0f) * kDeg2Rad;
  const Vec3 origin = toSpace.MultiplyPoint3x4({0, 0, 0});
  const float tf = static_cast<float>(t);
  for (int i = 0; i < count; ++i) {
    const float life = p.lifetime * (0.6f + 0.4f * Unit(seed, i, 1));
    // Lives differ, from 0.6 of lifetime upwards, so a later index may still be alive.
    if (tf >= life) continue;
    Vec3 dir;
    if (planar) {
      const float a = (Unit(seed, i, 2) * 2 - 1) * spread;
      dir = {std::sin(a), std::cos(a), 0};
    } else {
      // Even over the spherical cap of half-angle spread around +y.
      const float cosT = 1 - Unit(seed, i, 2) * (1 - std::cos(spread));
      const float sinT = std::sqrt(std::max(0.0f, 1 - cosT * cosT));
      const float phi = 2 * kPi * Unit(seed, i, 3);
      dir = {sinT * std::cos(phi), cosT, sinT * std::sin(phi)};
    }
    const float speed = p.speed * (0.5f + 0.5f * Unit(seed, i, 4));
    const float fall = 0.5f * p.gravity * tf * tf;
    Vec3 pos;
    if (planar) {
      pos = toSpace.MultiplyPoint3x4(dir * (speed * tf) + Vec3{0, -fall, 0});
    } else {
      // The fall is added after the transform, so the emitter's rotation and scale do not affect
      // it.
      pos = origin + toSpace.MultiplyVector(dir * (speed * tf)) + Vec3{0, -fall, 0};
    }
    const float u = tf / life;
    out.push_back({pos, LerpColor(p.startColor, p.endColor, u), p.size * (1 - 0.4f * u)});
  }
}

}  // namespace bistrova::window
