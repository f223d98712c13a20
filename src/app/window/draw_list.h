#pragma once
// One frame's worth of things to draw, gathered from the scene graph without touching GL:
// the camera, the light, meshes, 3D particle bursts and the canvases in drawing order.
// Inactive objects and disabled components are left out.
#include <cstdint>
#include <vector>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/math.h"
#include "platform/particles.h"
#include "platform/render.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

namespace bistrova::window {

struct LightSetup {
  bool found = false;    // an object named "MainLight" with a Light exists
  bool enabled = false;  // ... and it shines (active object, enabled component)
  Vec3 towardsLight{0, 1, 0};
  Color color = Color::White();  // times intensity
  Color ambient{0.45f, 0.45f, 0.5f, 1};
};

struct MeshItem {
  const MeshRenderer* renderer = nullptr;
  Mat4 model;
  uint64_t version = 0;   // from the kept list: moves on when the mesh changes (0: not known)
  int* detail = nullptr;  // from the kept list: the segments last drawn with, kept by the renderer
};

struct UiItem {
  enum class Kind { Image, Text, Particles } kind = Kind::Image;
  const Component* component = nullptr;
  Mat4 matrix;  // object local -> canvas space (pixels for screen-space canvases)
  Vec2 size;    // rect size in local units
  Vec2 pivot{0.5f, 0.5f};
  Color tint = Color::White();  // the graphic's widget tint (pressed, disabled buttons)
  // Inside a RectMask2D: drawing is cut to this box in canvas space (x0, y0, x1, y1).
  bool clipped = false;
  Vec4 clip;
};

struct CanvasItem {
  const Canvas* canvas = nullptr;
  std::vector<UiItem> items;  // back to front
};

struct DrawList {
  const Camera* camera = nullptr;
  LightSetup light;
  std::vector<MeshItem> meshes;
  std::vector<const ParticleSystem*> particles;  // outside canvases
  std::vector<CanvasItem> worldCanvases;         // by sortingOrder, then hierarchy order
  std::vector<CanvasItem> screenCanvases;        // by sortingOrder, then hierarchy order
};

class MeshDrawables;
class SceneDrawables;
// Everything in the engine's loaded scenes (the persistent scene last). With meshes, the
// meshes are the ones that list keeps, in its order, instead of found in the tree; with
// kept as well, the canvases, particles and light are the ones it keeps, and the tree is
// not walked at all.
void CollectDrawList(Engine& engine, DrawList& out, const MeshDrawables* meshes = nullptr,
                     const SceneDrawables* kept = nullptr);

// Rect corners in local units: x from -pivot.x * w to (1 - pivot.x) * w, likewise y.
struct LocalRect {
  float x0, y0, x1, y1;
};
LocalRect RectOf(Vec2 size, Vec2 pivot);

}  // namespace bistrova::window
