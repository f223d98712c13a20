/*
 * Turns mesh renderers and sprites into GL objects and keeps them for later frames. A request
 * looks in the finished map first; on a miss the data is made at once, or by the worker while the
 * caller gets null or 0 and asks again next frame. GL calls stay on the calling thread, and the
 * worker only fills CPU memory. BeginFrame opens the upload budget that MeshFor and TextureFor
 * check, and Evict, given the same frame counter as MeshFor, drops what is no longer used.
 */
#include "app/window/gpu_cache.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "platform/log.h"
#include "platform/object.h"

namespace bistrova::window {
namespace {

// A mesh last used in frame 100 is kept through frame 400 and dropped at 401.
constexpr long kEvictAfterFrames = 300;

}  // namespace

GLuint MakeTexture(const gl::Api& gl, int w, int h, const uint8_t* rgba) {
  GLuint t = 0;
  gl.GenTextures(1, &t);
  gl.BindTexture(GL_TEXTURE_2D, t);
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // No mipmaps are uploaded, and GL's default minifying filter needs them: without this line the
  // texture would be incomplete and sample as black.
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

void SetMeshVertexLayout(const gl::Api& gl) {
  // Offsets and stride come from the struct, so moving a member needs no change here, but a new
  // type or component count does.
  gl::SetVertexLayout(gl,
                      {{3, GL_FLOAT, GL_FALSE, offsetof(MeshVertex, position)},
                       {3, GL_FLOAT, GL_FALSE, offsetof(MeshVertex, normal)},
                       {2, GL_FLOAT, GL_FALSE, offsetof(MeshVertex, uv)},
                       {4, GL_FLOAT, GL_FALSE, offsetof(MeshVertex, color)},
                       {1, GL_FLOAT, GL_FALSE, offsetof(MeshVertex, decal)}},
                      sizeof(MeshVertex));
}

float Determinant3(const Mat4& m) {
  // Expanded along the first row. A scale of (-1, 1, 1) gives -1, one of (2, 1, 1) gives 2.
  return m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
         m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
         m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
}

// Deletes through GL, so the context must still be current; after a lost context, Forget first
// leaves nothing here to delete.
GpuCache::~GpuCache() { Clear(); }

// The waiting count is not reset here: it runs on until TakeWaiting reads it.
void GpuCache::BeginFrame() {
  uploadMs_ = 0;
  uploadsThisFrame_ = 0;
}

void GpuCache::Delete(GpuMesh& m) {
  // A mesh that was never uploaded has names of 0, which GL ignores.
  gl_.DeleteVertexArrays(1, &m.vao);
  gl_.DeleteBuffers(1, &m.vbo);
  gl_.DeleteBuffers(1, &m.ibo);
}

void GpuCache::Upload(GpuMesh& m) {
  if (m.vao || !m.data) return;
  const MeshData& data = *m.data;
  // Its destructor books the time on leaving the function, so this upload counts against the
  // budget although it is not held back by it.
  UploadTimer timer{*this};
  ++uploads_;
  gl_.GenVertexArrays(1, &m.vao);
  gl_.GenBuffers(1, &m.vbo);
  gl_.GenBuffers(1, &m.ibo);
  // Bound before the buffers, because the vertex array records the index buffer binding and the
  // attribute layout.
  gl_.BindVertexArray(m.vao);
  gl_.BindBuffer(GL_ARRAY_BUFFER, m.vbo);
  gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
  gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
  SetMeshVertexLayout(gl_);
  // Unbound so that a later index buffer binding does not change this mesh's vertex array.
  gl_.BindVertexArray(0);
}

namespace {
// The sphere sits at the middle of the bounding box and reaches the farthest vertex: points at x =
// 0 and x = 2 give centre 1 and radius 1. It expects a fresh GpuMesh, as the radius only grows;
// with no vertices it stays 0.
void Describe(const MeshData& data, GpuMesh& m) {
  m.indexCount = static_cast<GLsizei>(data.indices.size());
  if (!data.vertices.empty()) {
    Vec3 lo = data.vertices[0].position, hi = lo;
    for (const MeshVertex& v : data.vertices) {
      lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
      hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
    }
    m.centre = (lo + hi) * 0.5f;
    for (const MeshVertex& v : data.vertices) m.radius = std::max(m.radius, (v.position - m.centre).Length());
  }
}
}  // namespace

// The returned pointer stays good until that entry is erased by Evict, Clear, Forget or a replaced
// custom mesh, so it should not be kept across those.
GpuMesh* GpuCache::MeshFor(const MeshRenderer& r, int segments, long frame) {
  MeshKey key;
  if (r.shape == MeshShape::Custom) {
    if (!r.mesh) return nullptr;
    key = {static_cast<int>(r.shape), 0, 0, 0, 0, 0, r.mesh.get()};
  } else {
    // NaN would break the cache's ordering; such a size has nothing to draw anyway.
    if (!std::isfinite(r.size.x) || !std::isfinite(r.size.y) || !std::isfinite(r.size.z) ||
        !std::isfinite(r.cornerRadius)) {
      return nullptr;
    }
    const bool round = r.shape != MeshShape::Box && r.shape != MeshShape::Quad;
    // Values that do not affect a shape are stored as 0, so that boxes of one size share a mesh
    // whatever corner radius or segment count came with them.
    key = {static_cast<int>(r.shape),
           r.size.x,
           r.size.y,
           r.size.z,
           r.shape == MeshShape::RoundedBox ? r.cornerRadius : 0.0f,
           round ? ClampSegments(segments) : 0,
           nullptr};
  }
  auto it = meshes_.find(key);
  if (it != meshes_.end() && r.shape == MeshShape::Custom && it->second.custom.lock() != r.mesh) {
    // A new mesh at the address of a freed one.
    Delete(it->second);
    meshes_.erase(it);
    it = meshes_.end();
  }
  if (it == meshes_.end()) {
    MeshData data;
    int dropped = 0;
    const bool custom = r.shape == MeshShape::Custom;
    if (worker_) {
      // Built on the worker; drawn from the frame it is ready.
      std::shared_ptr<PendingMesh>& pending = pending_[key];
      if (!pending) {
        pending = std::make_shared<PendingMesh>();
        if (custom) pending->custom = r.mesh;
        // The job holds copies and its own share of the pending entry, so it can finish even if
        // the renderer goes or Forget empties the map meanwhile.
        worker_([p = pending, shape = r.shape, size = r.size, corner = r.cornerRadius, segments] {
          p->data = p->custom ? BuildCustom(*p->custom, &p->dropped) : BuildShape(shape, size, corner, segments);
          p->done.store(true, std::memory_order_release);
        });
      }
      // The acquire pairs with the worker's release, making data and dropped readable once done is
      // seen. A finished mesh that meets a spent budget stays pending for a later frame.
      if (!pending->done.load(std::memory_order_acquire) || OverBudget()) {
        ++waiting_;
        return nullptr;
      }
      const bool same = !custom || pending->custom == r.mesh;
      // Taken out before the erase, which ends the reference to the map's entry.
      data = std::move(pending->data);
      dropped = pending->dropped;
      pending_.erase(key);
      if (!same) return nullptr;  // another mesh at a freed one's address: built anew next frame
    } else {
      data = custom ? BuildCustom(*r.mesh, &dropped) : BuildShape(r.shape, r.size, r.cornerRadius, segments);
    }
    if (dropped > 0 && !loggedBadMesh_) {
      Log::Error("renderer: mesh on \"" + r.gameObject()->name + "\" has " + std::to_string(dropped) +
                 " triangles with indices out of range; they are not drawn");
      loggedBadMesh_ = true;
    }
    GpuMesh m;
    // Must run before the next line moves the data away.
    Describe(data, m);
    m.data = std::make_shared<const MeshData>(std::move(data));
    if (r.shape == MeshShape::Custom) m.custom = r.mesh;
    it = meshes_.emplace(key, m).first;
  }
  it->second.lastUsed = frame;
  return &it->second;
}

GLuint GpuCache::TextureFor(const SpritePtr& sprite) {
  if (!sprite) return fallback_;
  auto it = textures_.find(sprite->id);
  if (it != textures_.end()) return it->second.id;
  // Asking for the pixels here would paint the sprite on the drawing thread, so they are asked for
  // only when ready or when there is no worker.
  if (!sprite->PixelsReady() && worker_) {
    // Painted on the worker; drawn from the frame its pixels are there.
    if (painting_.insert(sprite->id).second) worker_([sprite] { sprite->Pixels(); });
    ++waiting_;
    return 0;
  }
  if (OverBudget()) {
    ++waiting_;
    return 0;
  }
  // Lets the sprite be queued again should its texture be lost after the pixels are dropped.
  painting_.erase(sprite->id);
  const std::vector<uint8_t>& pixels = sprite->Pixels();
  // A 32x32 sprite needs 4096 bytes. A broken one is not stored, so it is checked again on each
  // request but logged once.
  if (sprite->width <= 0 || sprite->height <= 0 ||
      pixels.size() < static_cast<size_t>(sprite->width) * sprite->height * 4) {
    if (!loggedBadSprite_) {
      Log::Error("renderer: sprite \"" + sprite->name + "\" has " + std::to_string(pixels.size()) + " bytes for " +
                 std::to_string(sprite->width) + "x" + std::to_string(sprite->height) +
                 " pixels; drawn as a plain rectangle");
      loggedBadSprite_ = true;
    }
    return fallback_;
  }
  UploadTimer timer{*this};
  ++uploads_;
  GpuTexture t{MakeTexture(gl_, sprite->width, sprite->height, pixels.data()), sprite};
  textures_.emplace(sprite->id, t);
  // The GPU's copy is enough; a picture that can be painted again is painted again if the
  // context is lost.
  sprite->DropPixels();
  return t.id;
}

void GpuCache::Clear() {
  for (auto& [key, m] : meshes_) Delete(m);
  for (auto& [id, t] : textures_) gl_.DeleteTextures(1, &t.id);
  // The names are deleted by now; this empties the maps that held them.
  Forget();
}

void GpuCache::Forget() {
  meshes_.clear();
  textures_.clear();
  pending_.clear();
  painting_.clear();
}

// Only looks up: it neither uploads nor adds to the waiting count.
GLuint GpuCache::TextureById(const Sprite* sprite) const {
  if (!sprite) return fallback_;
  auto it = textures_.find(sprite->id);
  return it != textures_.end() ? it->second.id : fallback_;
}

void GpuCache::Evict(long frame) {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    // Built-in shapes never set the weak pointer, which then reads as expired; the key's mesh
    // pointer tells them from custom meshes whose source is gone.
    const bool gone = std::get<6>(it->first) && it->second.custom.expired();
    if (gone || frame - it->second.lastUsed > kEvictAfterFrames) {
      Delete(it->second);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    // Textures do not age: one stays for as long as its sprite lives.
    if (it->second.sprite.expired()) {
      gl_.DeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace bistrova::window
