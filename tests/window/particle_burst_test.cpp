/*
 * Checks particle bursts sampled at chosen moments rather than stepped along. Each test takes its
 * settings from Params, changes a field or two where it needs to, and gets the particles from At,
 * which calls BurstParticles on an empty vector. The helpers keep nothing between calls, so a test
 * may sample moments in any order.
 */
#include "app/window/particle_burst.h"

#include <gtest/gtest.h>

namespace bistrova::window {
namespace {

BurstParams Params(uint32_t seed) {
  BurstParams p;
  p.count = 40;
  p.lifetime = 1.0f;
  p.speed = 2.0f;
  p.spread = 30.0f;
  p.gravity = 0.0f;
  p.size = 0.1f;
  p.startColor = {1, 1, 0, 1};
  p.endColor = {1, 0, 0, 0};
  p.seed = seed;
  return p;
}

std::vector<Particle> At(const BurstParams& p, double t, bool planar = false, Mat4 m = Mat4::Identity()) {
  std::vector<Particle> out;
  BurstParticles(p, t, m, planar, out);
  return out;
}

TEST(ParticleBurst, SameSeedSameBurstOtherSeedAnother) {
  auto a = At(Params(7), 0.3), b = At(Params(7), 0.3), c = At(Params(8), 0.3);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].position, b[i].position);
  bool differs = a.size() != c.size();
  // Differing counts already settle it: the loop then never runs, so c[i] stays in range.
  for (size_t i = 0; !differs && i < a.size(); ++i) differs = !(a[i].position == c[i].position);
  EXPECT_TRUE(differs);
}

TEST(ParticleBurst, FliesOutInsideTheConeAndFadesOutWithinItsLifetime) {
  const Mat4 at = Mat4::TRS({5, 0, 0}, Quat::Identity(), Vec3::One());
  auto early = At(Params(3), 0.05, false, at);
  EXPECT_EQ(early.size(), 40u) << "nobody dies before 60% of the lifetime";
  for (const Particle& p : At(Params(3), 0.5, false, at)) {
    Vec3 d = (p.position - Vec3{5, 0, 0}).Normalized();
    EXPECT_GE(d.y, std::cos(30.0f * kDeg2Rad) - 1e-4f);
    EXPECT_LT(p.color.a, 1.0f);
  }
  // The end is exclusive: at exactly one lifetime nothing is left.
  EXPECT_TRUE(At(Params(3), 1.0).empty());
  EXPECT_TRUE(At(Params(3), -0.1).empty()) << "never played";
}

TEST(ParticleBurst, GravityPullsDownInTheWorldWhateverTheEmitterRotation) {
  BurstParams p = Params(5);
  p.speed = 0;
  p.gravity = 10;
  // Emitter upside down: the cone points down, but the fall is still along world -y.
  const Mat4 flipped = Mat4::TRS({}, Quat::Euler(180, 0, 0), Vec3::One());
  // With speed 0 only gravity moves them: 10 * 0.2 * 0.2 / 2 = 0.2 down.
  for (const Particle& q : At(p, 0.2, false, flipped)) EXPECT_NEAR(q.position.y, -0.2f, 1e-5f);
  // On a canvas the fall follows the canvas' own -y, scaled to pixels.
  const Mat4 canvas = Mat4::TRS({100, 100, 0}, Quat::Identity(), {2, 2, 1});
  // The scale of 2 doubles the 0.2 fall to 0.4, taken from the canvas origin at y = 100.
  for (const Particle& q : At(p, 0.2, true, canvas)) EXPECT_NEAR(q.position.y, 100 - 0.4f, 1e-4f);
}

TEST(ParticleBurst, LoopingBurstStartsAfreshEachLifetime) {
  BurstParams p = Params(9);
  p.loop = true;
  EXPECT_EQ(At(p, 2.05).size(), 40u);
  // Both are 0.05 into a round, the first and the third, so age alone cannot tell them apart.
  auto first = At(p, 0.05), third = At(p, 2.05);
  EXPECT_FALSE(first[0].position == third[0].position) << "each round is a new burst";
}

}  // namespace
}  // namespace bistrova::window
