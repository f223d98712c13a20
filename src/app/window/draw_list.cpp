/*
 * Turns the scene graph into the flat lists of a DrawList. Without kept lists, the roots of the
 * active scene and then of the persistent scene are searched for the light and walked for the
 * rest; with both kept lists, just the canvases' own subtrees are walked. Light, meshes and
 * particles are reset at the start, while canvas entries are reused under the counters in
 * Collector. SortCanvases cuts the canvas lists to those counters, so it has to come last.
 */
#include "app/window/draw_list.h"

#include "app/window/mesh_drawables.h"
#include "app/window/scene_drawables.h"
#include "platform/scene.h"
#include "platform/ui/widgets.h"

#include <algorithm>

namespace bistrova::window {
namespace {

// Axis-aligned box of a rect in canvas space.
Vec4 Bounds(const Mat4& m, LocalRect r) {
  // All four corners are needed, as a rotated rect can have its extremes at any of them.
  const Vec3 corners[4] = {m.MultiplyPoint3x4({r.x0, r.y0, 0}), m.MultiplyPoint3x4({r.x1, r.y0, 0}),
                           m.MultiplyPoint3x4({r.x1, r.y1, 0}), m.MultiplyPoint3x4({r.x0, r.y1, 0})};
  // Starts from a real corner, not zeros, which would stretch the box to the origin; z and w hold
  // the largest x and y.
  Vec4 b{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const Vec3& c : corners) {
    b.x = std::min(b.x, c.x);
    b.y = std::min(b.y, c.y);
    b.z = std::max(b.z, c.x);
    b.w = std::max(b.w, c.y);
  }
  return b;
}

// A switched-off light still counts as found, so no other one takes its place. Intensity scales
// the colour but not the ambient part.
void SetLight(const GameObject& o, const Light& l, LightSetup& light) {
  light.found = true;
  light.enabled = l.enabled() && o.activeInHierarchy();
  light.towardsLight = (-o.forward()).Normalized();
  light.color = {l.color.r * l.intensity, l.color.g * l.intensity, l.color.b * l.intensity, 1};
  light.ambient = l.ambient;
}

// Depth first, and the first match wins. An object named MainLight without a Light does not end
// the search: its children are still tried. Inactive objects are searched too.
void FindLight(const GameObject& o, LightSetup& light) {
  if (light.found) return;
  if (o.name == "MainLight") {
    if (const auto* l = o.GetComponent<Light>()) return SetLight(o, *l, light);
  }
  for (const auto& child : o.children()) FindLight(*child, light);
}

// The frame's canvases reuse the last frame's entries (and their items' storage): a frame
// that draws what the last one drew allocates nothing.
CanvasItem& NextCanvas(std::vector<CanvasItem>& list, size_t& used, const Canvas* canvas) {
  // Growing can move the entries, so a returned reference holds only until the next call on the
  // same list; one canvas is filled completely before the next is asked for.
  if (used == list.size()) list.emplace_back();
  CanvasItem& item = list[used++];
  item.canvas = canvas;
  item.items.clear();
  return item;
}

struct Collector {
  DrawList& out;
  bool meshes = true;            // found in the tree, else kept apart
  size_t world = 0, screen = 0;  // canvases so far

  void Visit(const GameObject& o) {
    if (!o.activeInHierarchy()) return;
    if (const auto* c = o.GetComponent<Canvas>()) {
      // A switched-off canvas hides everything on it.
      if (!c->enabled()) return;
      const bool inWorld = c->renderMode == CanvasMode::WorldSpace;
      // VisitInCanvas does not look for Canvas components, so in this walk the graphics of a
      // nested canvas join the outer one's items.
      VisitInCanvas(o, NextCanvas(inWorld ? out.worldCanvases : out.screenCanvases, inWorld ? world : screen, c));
      return;
    }
    for (const auto& comp : o.components()) {
      if (!comp->enabled()) continue;
      if (auto* mr = comp->As<const MeshRenderer>()) {
        // Version and detail keep their defaults here, as no kept entry stands behind the item.
        if (meshes) out.meshes.push_back({mr, o.localToWorldMatrix()});
      } else if (auto* ps = comp->As<const ParticleSystem>()) {
        if (ps->isPlaying()) out.particles.push_back(ps);
      }
    }
    for (const auto& child : o.children()) Visit(*child);
  }

  // The clip is passed by value, so a mask cuts its own object and what lies below it, but not its
  // siblings.
  void VisitInCanvas(const GameObject& o, CanvasItem& canvas, bool clipped = false, Vec4 clip = {}) {
    if (!o.activeInHierarchy()) return;
    const RectLayout* rect = o.rectOrNull();
    if (const auto* mask = o.GetComponent<RectMask2D>(); mask && mask->enabled()) {
      const Vec4 box = Bounds(o.localToWorldMatrix(), RectOf(o.rectSize(), rect ? rect->pivot : Vec2{0.5f, 0.5f}));
      // Nested masks intersect: (0, 0, 100, 100) with (50, 20, 150, 80) gives (50, 20, 100, 80).
      // Boxes that do not meet give x0 above x1 or y0 above y1.
      clip = clipped ? Vec4{std::max(clip.x, box.x), std::max(clip.y, box.y), std::min(clip.z, box.z),
                            std::min(clip.w, box.w)}
                     : box;
      clipped = true;
    }
    for (const auto& comp : o.components()) {
      if (!comp->enabled()) continue;
      UiItem item;
      item.component = comp.get();
      if (comp->As<const Image>()) {
        item.kind = UiItem::Kind::Image;
      } else if (comp->As<const Text>()) {
        item.kind = UiItem::Kind::Text;
      } else if (auto* ps = comp->As<const ParticleSystem>()) {
        if (!ps->isPlaying()) continue;
        item.kind = UiItem::Kind::Particles;
      } else {
        continue;
      }
      if (auto* g = comp->As<const Graphic>()) item.tint = g->tint;
      item.matrix = o.localToWorldMatrix();
      item.size = o.rectSize();
      if (rect) item.pivot = rect->pivot;
      item.clipped = clipped;
      item.clip = clip;
      // Parents go in before children and earlier siblings before later ones, which gives the back
      // to front order.
      canvas.items.push_back(item);
    }
    for (const auto& child : o.children()) VisitInCanvas(*child, canvas, clipped, clip);
  }
};

// By sortingOrder, keeping hierarchy order among equals; in place (a handful of canvases,
// mostly in order already), swapping entries so that no storage is made or let go.
void SortCanvases(std::vector<CanvasItem>& list, size_t used) {
  // Entries past used are left from an earlier frame; they go before the sort reads their canvas
  // pointers.
  list.resize(used);
  // The strict comparison keeps equals in place: orders 2, 1a, 1b become 1a, 2, 1b and then 1a,
  // 1b, 2.
  for (size_t i = 1; i < list.size(); ++i)
    for (size_t j = i; j > 0 && list[j].canvas->sortingOrder < list[j - 1].canvas->sortingOrder; --j)
      std::swap(list[j], list[j - 1]);
}

}  // namespace

// A size of 200 x 100 with pivot (0.5, 0) gives x from -100 to 100 and y from 0 to 100.
LocalRect RectOf(Vec2 size, Vec2 pivot) {
  return {-pivot.x * size.x, -pivot.y * size.y, (1 - pivot.x) * size.x, (1 - pivot.y) * size.y};
}

void CollectDrawList(Engine& engine, DrawList& out, const MeshDrawables* meshes, const SceneDrawables* kept) {
  out.camera = Camera::main();
  // Clears found as well; left set, it would make FindLight return at once with the last frame's
  // light.
  out.light = {};
  out.meshes.clear();
  out.particles.clear();
  Collector c{out, meshes == nullptr};
  if (meshes)
    for (const MeshDrawables::Entry& e : meshes->entries())
      if (e.shown) out.meshes.push_back({e.renderer, e.model, e.version, &e.detail});
  // Without meshes, kept is ignored and the tree is walked.
  if (meshes && kept) {
    // Everything is known without a walk of the tree: only the canvases' own items are visited.
    if (const Light* l = kept->light()) SetLight(*l->gameObject(), *l, out.light);
    // No parent was visited on the way here, so the checks the walk makes are repeated for each
    // system.
    for (const ParticleSystem* ps : kept->particles())
      if (ps->enabled() && ps->gameObject()->activeInHierarchy() && ps->isPlaying()) out.particles.push_back(ps);
    for (const Canvas* canvas : kept->canvases()) {
      const GameObject& o = *canvas->gameObject();
      // The walk knows an object by its first canvas only.
      if (!o.activeInHierarchy() || o.GetComponent<Canvas>() != canvas) continue;
      if (!canvas->enabled()) continue;
      const bool inWorld = canvas->renderMode == CanvasMode::WorldSpace;
      c.VisitInCanvas(
          o, NextCanvas(inWorld ? out.worldCanvases : out.screenCanvases, inWorld ? c.world : c.screen, canvas));
    }
  } else {
    auto visit = [&](const Scene* scene) {
      if (!scene) return;
      for (const auto& root : scene->roots()) {
        FindLight(*root, out.light);
        c.Visit(*root);
      }
    };
    // Goes first so that a MainLight in the active scene wins over one in the persistent scene.
    visit(engine.scenes().activeScene());
    visit(engine.persistentScene());
  }
  SortCanvases(out.worldCanvases, c.world);
  SortCanvases(out.screenCanvases, c.screen);
}

}  // namespace bistrova::window
