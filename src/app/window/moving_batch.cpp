/*
 * Turns the parts gathered for a frame into a few indexed draws. Between Clear and Draw, Add only
 * records parts; Submit then has Place match them to the buffers and fill the uniforms, and calls
 * Build when a part is not held or too many held ones have gone unused. A part's position in parts
 * ties it all together: its vectors and shown flag sit at that position, and its vertices carry it
 * modulo kPartsPerDraw.
 */
#include "app/window/moving_batch.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

#include "app/window/batch_by_material.h"
#include "app/window/gpu_cache.h"

namespace bistrova::window {
namespace {

// Clamping keeps a channel from spilling into its neighbour's bits, and adding 0.5 rounds to
// nearest: 0.5 gives 127.5 + 0.5 = 128.
uint32_t Rgba(Color c) {
  auto channel = [](float x) { return static_cast<uint32_t>(Clamp01(x) * 255.0f + 0.5f); };
  return channel(c.r) | channel(c.g) << 8 | channel(c.b) << 16 | channel(c.a) << 24;
}

}  // namespace

MovingBatches::~MovingBatches() {
  for (Batch& b : batches_) Release(b);
}

void MovingBatches::Release(Batch& b) {
  if (b.vao) gl_.DeleteVertexArrays(1, &b.vao);
  if (b.vbo) gl_.DeleteBuffers(1, &b.vbo);
  if (b.ibo) gl_.DeleteBuffers(1, &b.ibo);
  b.vao = b.vbo = b.ibo = 0;
}

void MovingBatches::Forget() {
  for (Batch& b : batches_) {
    b.vao = b.vbo = b.ibo = 0;
    // With no part held, the next Place that looks for one fails, and Build, finding vao at 0,
    // creates new names.
    b.parts.clear();
    b.slot.clear();
  }
}

// Keeps parts and slot, which still describe the buffers, so an unchanged set of parts needs no
// Build.
void MovingBatches::Clear() {
  for (Batch& b : batches_) {
    b.seen.clear();
    b.shownParts = b.shownTriangles = 0;
  }
}

void MovingBatches::Add(const void* id, const std::shared_ptr<const MeshData>& data, const Mat4& model, Color color,
                        float gloss, float emission, bool shown) {
  // Build reads the first vertex's colour, so data with indices must have vertices too.
  if (!data || data->indices.empty()) return;
  Batch* batch = &BatchByMaterial(batches_, gloss, emission);
  // A mirroring transform turns the winding inside out; the batch is drawn with one winding.
  batch->seen.push_back({id, data, Determinant3(model) < 0, shown, model, color});
  // A batch whose parts are all hidden stays at 0 and Draw skips it.
  batch->shownParts += shown ? 1 : 0;
}

int MovingBatches::SlotOf(const Batch& b, const void* id) {
  // Relies on slot being sorted by id; lower_bound may stop at a larger id, hence the equality
  // test.
  const auto it = std::lower_bound(b.slot.begin(), b.slot.end(), id,
                                   [](const std::pair<const void*, int>& e, const void* key) { return e.first < key; });
  return it != b.slot.end() && it->first == id ? it->second : -1;
}

bool MovingBatches::Place(Batch& b) {
  b.vectors.assign(b.parts.size() * kVectorsPerPart * 4, 0.0f);
  b.shown.assign(b.parts.size(), 0);
  b.shownTriangles = 0;
  for (const Seen& s : b.seen) {
    const int slot = SlotOf(b, s.id);
    if (slot < 0) return false;
    const Part& part = b.parts[slot];
    // Checked for hidden parts too, so one coming back into sight is already in the buffers. Part
    // shares ownership of its data, so a new mesh cannot turn up at the same address and pass for
    // the old one.
    if (part.data != s.data || part.flip != s.flip) return false;
    // Of a part added twice, the first shown entry wins and its triangles count once.
    if (!s.shown || b.shown[slot]) continue;
    b.shown[slot] = 1;
    float* v = b.vectors.data() + static_cast<size_t>(slot) * kVectorsPerPart * 4;
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 4; ++col) v[row * 4 + col] = s.model.at(row, col);
    v[12] = s.color.r;
    v[13] = s.color.g;
    v[14] = s.color.b;
    v[15] = s.color.a;
    b.shownTriangles += static_cast<int>(part.indexCount / 3);
  }
  return true;
}

void MovingBatches::Build(Batch& b) {
  ++builds_;
  b.parts.clear();
  b.slot.clear();
  vertices_.clear();
  indices_.clear();
  for (const Seen& s : b.seen) {
    if (SlotOf(b, s.id) >= 0) continue;  // a part added twice is drawn once
    // Inserted in order, because SlotOf searches slot within this same loop.
    b.slot.insert(std::lower_bound(b.slot.begin(), b.slot.end(), std::make_pair(s.id, 0),
                                   [](const auto& x, const auto& y) { return x.first < y.first; }),
                  {s.id, static_cast<int>(b.parts.size())});
    // Part 50 gets place 2: it falls in the second draw group, whose uniforms start at part 48.
    const int place = static_cast<int>(b.parts.size()) % kPartsPerDraw;
    Part part{s.id, s.data, s.flip, static_cast<uint32_t>(indices_.size()), 0};
    const auto first = static_cast<uint32_t>(vertices_.size());
    // Most shapes are one colour: the colour is packed again only when it changes.
    Color lastColor = s.data->vertices.front().color;
    uint32_t lastRgba = Rgba(lastColor);
    for (const MeshVertex& v : s.data->vertices) {
      if (!(v.color == lastColor)) lastRgba = Rgba(lastColor = v.color);
      vertices_.push_back({v.position, v.normal, lastRgba, static_cast<float>(place)});
    }
    const std::vector<uint32_t>& in = s.data->indices;
    for (size_t i = 0; i + 2 < in.size(); i += 3) {
      uint32_t x = in[i], y = in[i + 1], z = in[i + 2];
      // Swapping two corners reverses the winding: 0, 1, 2 becomes 0, 2, 1.
      if (s.flip) std::swap(y, z);
      indices_.insert(indices_.end(), {first + x, first + y, first + z});
    }
    part.indexCount = static_cast<uint32_t>(indices_.size()) - part.firstIndex;
    b.parts.push_back(std::move(part));
  }
  if (!b.vao) {
    gl_.GenVertexArrays(1, &b.vao);
    gl_.GenBuffers(1, &b.vbo);
    gl_.GenBuffers(1, &b.ibo);
    gl_.BindVertexArray(b.vao);
    gl_.BindBuffer(GL_ARRAY_BUFFER, b.vbo);
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
    gl::SetVertexLayout(gl_,
                        {{3, GL_FLOAT, GL_FALSE, offsetof(Vertex, position)},
                         {3, GL_FLOAT, GL_FALSE, offsetof(Vertex, normal)},
                         {4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(Vertex, rgba)},
                         {1, GL_FLOAT, GL_FALSE, offsetof(Vertex, part)}},
                        sizeof(Vertex));
  } else {
    gl_.BindVertexArray(b.vao);
    // The vertex array remembers the index buffer but not the GL_ARRAY_BUFFER binding, which
    // BufferData below needs.
    gl_.BindBuffer(GL_ARRAY_BUFFER, b.vbo);
  }
  gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STATIC_DRAW);
  gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint32_t)), indices_.data(),
                 GL_STATIC_DRAW);
  // The driver keeps its own copy, and buffers are made seldom: the scratch is let go.
  vertices_ = {};
  indices_ = {};
}

int MovingBatches::Submit(Batch& b, GLint partsUniform) {
  // Parts no longer added stay in the buffers until they outnumber this limit: with 10 seen it is
  // 68, so 69 held parts force a Build.
  if (!Place(b) || b.parts.size() > 2 * b.seen.size() + kPartsPerDraw) {
    Build(b);
    // Build may have reordered the parts, so the uniforms are filled again by their new positions.
    Place(b);
  } else {
    gl_.BindVertexArray(b.vao);
  }
  int draws = 0;
  for (size_t first = 0; first < b.parts.size(); first += kPartsPerDraw) {
    const size_t n = std::min<size_t>(kPartsPerDraw, b.parts.size() - first);
    bool sent = false;
    // Each run of shown parts is one draw: the vertices of parts out of sight are not shaded.
    for (size_t i = first; i < first + n;) {
      if (!b.shown[i]) {
        ++i;
        continue;
      }
      size_t end = i;
      while (end < first + n && b.shown[end]) ++end;
      if (!sent) {
        // Sends the whole group, hidden parts included, so each vertex's place finds its own
        // vectors.
        gl_.Uniform4fv(partsUniform, static_cast<GLsizei>(n * kVectorsPerPart),
                       b.vectors.data() + first * kVectorsPerPart * 4);
        sent = true;
      }
      const Part& start = b.parts[i];
      const Part& last = b.parts[end - 1];
      // Build writes index ranges back to back in parts order, so a run is one range: starts 0 and
      // 36 with counts 36 and 24 give 36 + 24 - 0 = 60.
      const uint32_t count = last.firstIndex + last.indexCount - start.firstIndex;
      gl_.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<uintptr_t>(start.firstIndex) * sizeof(uint32_t)));
      ++draws;
      i = end;
    }
  }
  return draws;
}

}  // namespace bistrova::window
