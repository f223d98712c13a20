#pragma once

#include <vector>

namespace bistrova::window {

// The batch of one material (gloss, emission) in a list of batches, added at the end when new.
template <typename Batch>
Batch& BatchByMaterial(std::vector<Batch>& batches, float gloss, float emission) {
  for (Batch& b : batches)
    if (b.gloss == gloss && b.emission == emission) return b;
  Batch& added = batches.emplace_back();
  added.gloss = gloss;
  added.emission = emission;
  return added;
}

}  // namespace bistrova::window
