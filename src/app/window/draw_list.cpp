/*
 * Walks the scene once and flattens what is visible into lists of meshes, particle systems and
 * canvases, along with the camera and the main light. Collector switches from Visit to
 * VisitInCanvas at a canvas, and from there on everything below goes into that canvas's item list.
 * Canvases are sorted at the end, world and screen ones apart. The lists hold plain pointers to
 * scene components, so they are good only while those components live.
 */
#include "app/window/draw_list.h"

#include "platform/ui/widgets.h"

#include <algorithm>

namespace bistrova::window {
namespace {

// Axis-aligned box of a rect in canvas space.
Vec4 Bounds(const Mat4& m, LocalRect r) {
  // All four corners are transformed because a rotation can make any of them the outermost.
  const Vec3 corners[4] = {m.MultiplyPoint3x4({r.x0, r.y0, 0}), m.MultiplyPoint3x4({r.x1, r.y0, 0}),
                           m.MultiplyPoint3x4({r.x1, r.y1, 0}), m.MultiplyPoint3x4({r.x0, r.y1, 0})};
  Vec4 b{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const Vec3& c : corners) {
    b.x = std::min(b.x, c.x);
    b.y = std::min(b.y, c.y);
    b.z = std::max(b.z, c.x);
    b.w = std::max(b.w, c.y);
  }
  return b;
}

// Depth-first search that also enters inactive objects, unlike Visit: a switched-off light is
// still found, with enabled false, and ends the search. An object of that name without a Light
// does not; its children are searched next.
void FindLight(const GameObject& o, LightSetup& light) {
  if (light.found) return;
  if (o.name == "MainLight") {
    if (const auto* l = o.GetComponent<Light>()) {
      light.found = true;
      light.enabled = l->enabled() && o.activeInHierarchy();
      light.towardsLight = (-o.forward()).Normalized();
      // Intensity is folded into the colour here, while ambient is passed on unscaled.
      light.color = {l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity, 1};
      light.ambient = l->ambient;
      return;
    }
  }
  for (const auto& child : o.children()) FindLight(*child, light);
}

struct Collector {
  DrawList& out;
  std::vector<std::pair<int, CanvasItem>> world, screen;  // with sortingOrder

  void Visit(const GameObject& o) {
    if (!o.activeInHierarchy()) return;
    if (const auto* c = o.GetComponent<Canvas>()) {
      // A switched-off canvas hides everything on it.
      if (!c->enabled()) return;
      CanvasItem item{c, {}};
      // Meshes below a canvas are not collected, and a nested Canvas gets no entry or sorting
      // order of its own.
      VisitInCanvas(o, item);
      auto& list = c->renderMode == CanvasMode::WorldSpace ? world : screen;
      list.push_back({c->sortingOrder, std::move(item)});
      return;
    }
    for (const auto& comp : o.components()) {
      if (!comp->enabled()) continue;
      if (auto* mr = dynamic_cast<const MeshRenderer*>(comp.get())) {
        out.meshes.push_back({mr, o.localToWorldMatrix()});
      } else if (auto* ps = dynamic_cast<const ParticleSystem*>(comp.get())) {
        if (ps->isPlaying()) out.particles.push_back(ps);
      }
    }
    for (const auto& child : o.children()) Visit(*child);
  }

  void VisitInCanvas(const GameObject& o, CanvasItem& canvas, bool clipped = false, Vec4 clip = {}) {
    if (!o.activeInHierarchy()) return;
    const RectLayout* rect = o.rectOrNull();
    // Done before the components are read, so a mask also clips graphics on its own object. The
    // clip is passed by value, which keeps it from reaching siblings.
    if (const auto* mask = o.GetComponent<RectMask2D>(); mask && mask->enabled()) {
      const Vec4 box = Bounds(o.localToWorldMatrix(), RectOf(o.rectSize(), rect ? rect->pivot : Vec2{0.5f, 0.5f}));
      // Nested masks intersect: (0, 0, 100, 100) with (50, -20, 150, 80) leaves (50, 0, 100, 80).
      // Masks that do not overlap leave a minimum above its maximum.
      clip = clipped ? Vec4{std::max(clip.x, box.x), std::max(clip.y, box.y), std::min(clip.z, box.z),
                            std::min(clip.w, box.w)}
                     : box;
      clipped = true;
    }
    for (const auto& comp : o.components()) {
      if (!comp->enabled()) continue;
      UiItem item;
      item.component = comp.get();
      if (dynamic_cast<const Image*>(comp.get())) {
        item.kind = UiItem::Kind::Image;
      } else if (dynamic_cast<const Text*>(comp.get())) {
        item.kind = UiItem::Kind::Text;
      } else if (auto* ps = dynamic_cast<const ParticleSystem*>(comp.get())) {
        if (!ps->isPlaying()) continue;
        item.kind = UiItem::Kind::Particles;
      } else {
        continue;
      }
      if (auto* g = dynamic_cast<const Graphic*>(comp.get())) item.tint = g->tint;
      item.matrix = o.localToWorldMatrix();
      item.size = o.rectSize();
      if (rect) item.pivot = rect->pivot;
      item.clipped = clipped;
      item.clip = clip;
      canvas.items.push_back(item);
    }
    // Children follow their parent's own items, so the list keeps hierarchy order.
    for (const auto& child : o.children()) VisitInCanvas(*child, canvas, clipped, clip);
  }
};

void SortCanvases(std::vector<std::pair<int, CanvasItem>>& in, std::vector<CanvasItem>& out) {
  // Stable, so canvases with equal sorting orders stay in the order they were visited.
  std::stable_sort(in.begin(), in.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [order, item] : in) out.push_back(std::move(item));
}

}  // namespace

// The rect is relative to the pivot, which sits at the origin: size 100x40 with pivot (0.5, 0)
// gives x from -50 to 50 and y from 0 to 40.
LocalRect RectOf(Vec2 size, Vec2 pivot) {
  return {-pivot.x * size.x, -pivot.y * size.y, (1 - pivot.x) * size.x, (1 - pivot.y) * size.y};
}

void CollectDrawList(Engine& engine, DrawList& out) {
  out.camera = Camera::main();
  // Reset for each collection, since FindLight returns at once while found is set; that flag also
  // carries the first match across the remaining roots.
  out.light = {};
  out.meshes.clear();
  out.particles.clear();
  out.worldCanvases.clear();
  out.screenCanvases.clear();
  Collector c{out, {}, {}};
  for (GameObject* root : engine.AllRoots()) {
    FindLight(*root, out.light);
    c.Visit(*root);
  }
  SortCanvases(c.world, out.worldCanvases);
  SortCanvases(c.screen, out.screenCanvases);
}

}  // namespace bistrova::window
