#include "platform/ui/pressables.h"

#include <algorithm>

#include "platform/camera.h"
#include "platform/localization.h"
#include "platform/screen_layout.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/widgets.h"

namespace bistrova {

namespace {

constexpr const char* kBannerRoot = "AdBanner";

bool Empty(const PixelRect& r) { return !(r.width > 0 && r.height > 0); }

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.right(), b.right()), y1 = std::min(a.top(), b.top());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

PixelRect Union(const PixelRect& a, const PixelRect& b) {
  if (Empty(a)) return b;
  if (Empty(b)) return a;
  const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.right(), b.right()) - x0, std::max(a.top(), b.top()) - y0};
}

Vec2 Centre(const PixelRect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }

const GameObject* TopOf(const GameObject* o) {
  while (o->parent()) o = o->parent();
  return o;
}

// The outermost canvas above o (or on it): the one that lays it out and is cast into.
const Canvas* RootCanvasOf(const GameObject* o) {
  const Canvas* found = nullptr;
  for (; o; o = o->parent())
    if (const auto* c = o->GetComponent<Canvas>()) found = c;
  return found;
}

// The screen bounds of o's rect (engine coordinates); empty when it has none or lies
// behind the camera that sees its canvas.
PixelRect ScreenBounds(const GameObject& o, const Canvas& canvas) {
  if (!o.isRect()) return {};
  const Camera* cam = nullptr;
  if (canvas.renderMode == CanvasMode::WorldSpace) {
    cam = canvas.worldCamera ? canvas.worldCamera : Camera::main();
    if (!cam || !cam->isActiveAndEnabled()) return {};
  }
  const Vec2 size = o.rectSize();
  const Vec2 pivot = o.rectOrNull()->pivot;
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (int i = 0; i < 4; ++i) {
    const Vec3 local{(static_cast<float>(i & 1) - pivot.x) * size.x,
                     (static_cast<float>((i >> 1) & 1) - pivot.y) * size.y, 0};
    Vec3 p = o.TransformPoint(local);
    if (cam) {
      p = cam->WorldToScreenPoint(p);
      if (p.z <= 0) return {};
    }
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool Answers(const GameObject& o) { return EventSystem::HandlerOf(const_cast<GameObject*>(&o)) == &o; }

struct Gathered {
  PixelRect area;
  std::vector<PixelRect> parts;  // each graphic's share, for the points a press is tried at
  std::string text;
};

// The parts of an element: the graphics a press reaches it through (its own and those of
// children that answer nothing themselves), clipped by the masks above them, and its texts.
void Gather(const GameObject& o, const GameObject& element, const Canvas& canvas, PixelRect clip, Gathered& out) {
  if (!o.activeInHierarchy()) return;
  if (&o != &element && Answers(o)) return;  // an element of its own
  if (o.GetComponent<RectMask2D>() && o.isRect()) clip = Intersect(clip, ScreenBounds(o, canvas));
  for (const auto& comp : o.components()) {
    const auto* g = dynamic_cast<const Graphic*>(comp.get());
    if (!g || !g->enabled()) continue;
    if (const auto* t = dynamic_cast<const Text*>(g); t && !t->text.empty() && t->color.a > 0.05f) {
      if (!out.text.empty()) out.text += ' ';
      out.text += t->text;
    }
    if (!g->raycastTarget) continue;
    const PixelRect part = Intersect(ScreenBounds(o, canvas), clip);
    if (Empty(part)) continue;
    out.parts.push_back(part);
    out.area = Union(out.area, part);
  }
  for (const auto& child : o.children()) Gather(*child, element, canvas, clip, out);
}

// The clip of the masks above o, up to its canvas.
PixelRect MaskClip(const GameObject& o, const Canvas& canvas) {
  PixelRect clip{-1e30f, -1e30f, 2e30f, 2e30f};
  for (const GameObject* p = o.parent(); p; p = p->parent())
    if (p->GetComponent<RectMask2D>() && p->isRect()) clip = Intersect(clip, ScreenBounds(*p, canvas));
  return clip;
}

std::string PathOf(const GameObject& o) {
  std::string path = o.name;
  for (const GameObject* p = o.parent(); p; p = p->parent()) path.insert(0, "/").insert(0, p->name);
  return path;
}

std::string Spoken(const AccessibleName& name, const std::string& visible) {
  Localization* localization = Localization::GetOrNull();
  std::string out;
  const auto add = [&out](const std::string& part) {
    if (part.empty()) return;
    if (!out.empty()) out += " · ";
    out += part;
  };
  for (const std::string* key : {&name.key, &name.detailKey})
    if (!key->empty()) add(localization ? localization->Translate(*key) : *key);
  if (name.withText) add(visible);
  return out;
}

struct Lister {
  EventSystem& events;
  PixelRect window;
  std::vector<RaycastResult> hits;
  std::vector<PressableElement> out;

  // Whether a press at p reaches element; the banner does not count as covering it, so an
  // element under the banner's strip is listed (and shows as misplaced).
  bool Reaches(Vec2 p, GameObject& element) {
    events.RaycastAll(p, hits);
    for (const RaycastResult& h : hits) {
      if (TopOf(h.gameObject)->name == kBannerRoot) continue;
      return EventSystem::HandlerOf(h.gameObject) == &element;
    }
    return false;
  }

  void Visit(GameObject& o) {
    if (!o.activeInHierarchy()) return;
    if (Answers(o))
      if (const Canvas* canvas = RootCanvasOf(&o)) Consider(o, *canvas);
    for (const auto& child : o.children()) Visit(*child);
  }

  void Consider(GameObject& o, const Canvas& canvas) {
    Gathered g;
    Gather(o, o, canvas, MaskClip(o, canvas), g);
    if (Empty(g.area)) return;
    // Tried at the middle of its part inside the window, then at the middle of each piece;
    // a backdrop, whose middle its panel covers, over a grid of points too.
    std::vector<PixelRect> tries{Intersect(g.area, window)};
    for (const PixelRect& part : g.parts) tries.push_back(Intersect(part, window));
    const bool backdrop = o.GetComponent<ActingBackdrop>() != nullptr;
    if (backdrop && !Empty(tries.front())) {
      const PixelRect all = tries.front();
      constexpr int kGrid = 6;
      for (int i = 0; i < kGrid * kGrid; ++i)
        tries.push_back({all.x + all.width * static_cast<float>(i % kGrid) / kGrid,
                         all.y + all.height * static_cast<float>(i / kGrid) / kGrid, all.width / kGrid,
                         all.height / kGrid});
    }
    for (const PixelRect& t : tries) {
      if (Empty(t) || !Reaches(Centre(t), o)) continue;
      PressableElement e;
      e.object = &o;
      e.path = PathOf(o);
      e.text = std::move(g.text);
      if (const auto* name = o.GetComponent<AccessibleName>()) e.name = Spoken(*name, e.text);
      if (e.text.empty()) e.text = e.name;
      if (e.name.empty()) e.name = e.text;
      e.rect = {g.area.x, window.height - g.area.top(), g.area.width, g.area.height};
      e.pressPoint = Centre(t);
      if (const auto* s = o.GetComponent<Selectable>()) e.enabled = s->interactable();
      e.backdrop = backdrop;
      out.push_back(std::move(e));
      return;
    }
  }
};

}  // namespace

std::vector<PressableElement> PressableElements(Engine& engine) {
  auto* events = engine.GetModule<EventSystem>();
  if (!events) return {};
  EventSystem::UpdateCanvases(engine);
  Lister lister{*events,
                PixelRect{0, 0, static_cast<float>(engine.screenWidth()), static_cast<float>(engine.screenHeight())},
                {},
                {}};
  for (GameObject* root : engine.AllRoots())
    if (root->name != kBannerRoot) lister.Visit(*root);
  return std::move(lister.out);
}

}  // namespace bistrova
