/*
 * Tracks when a burst started, whether it was stopped and which seed it draws with; the state is
 * worked out from the engine's clock when asked, without a per-frame update.
 */
#include "platform/particles.h"

#include "platform/engine.h"

namespace bistrova {

namespace {
double Now() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->time() : 0.0;
}
// Seeds differ per object and per play, and repeat from run to run.
uint32_t Mix(uint32_t h, uint64_t v) {
  for (int i = 0; i < 8; ++i) {
    h ^= static_cast<uint32_t>(v & 0xFF);
    h *= 16777619u;
    v >>= 8;
  }
  return h;
}
}  // namespace

void ParticleSystem::Play() {
  startedAt_ = Now();
  playing_ = true;
  ++playCount_;
  uint32_t h = 2166136261u;
  for (char c : gameObject()->name) h = Mix(h, static_cast<unsigned char>(c));
  Engine* e = Engine::CurrentOrNull();
  h = Mix(h, static_cast<uint64_t>(e ? e->frameCount() : 0));
  // The play count keeps two plays in one frame apart.
  burstSeed_ = Mix(h, static_cast<uint64_t>(playCount_));
}

void ParticleSystem::Stop() { playing_ = false; }

bool ParticleSystem::isPlaying() const {
  if (!playing_) return false;
  // A burst that does not loop ends by itself after lifetime.
  return loop || sinceStart() < static_cast<double>(lifetime);
}

double ParticleSystem::sinceStart() const { return startedAt_ < 0 ? -1.0 : Now() - startedAt_; }

}  // namespace bistrova
