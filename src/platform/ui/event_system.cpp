/*
 * Lays out interface canvases, finds what lies under each pointer and sends presses, drags and
 * clicks to the behaviours that handle them. BeginFrame and EndFrame bring the layout up to date;
 * PreUpdate reads touches or the mouse and passes each pointer to ProcessPointer, which casts with
 * RaycastAll and then runs Press, Drag and Release in that order. The state of a press lives in
 * pointers_ by pointer id, so it lasts from frame to frame. Layout and casting share one list of
 * root canvases in drawing order, kept until the hierarchy version changes.
 */
#include "platform/ui/event_system.h"

#include <algorithm>
#include <cmath>

#include "platform/camera.h"
#include "platform/float_bits.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/scene_changes.h"
#include "platform/screen_layout.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/widgets.h"

namespace bistrova {

// ---------------------------------------------------------------- canvas registry

namespace {
// The registry is shared by all engines, so each entry records the engine that was current when
// the canvas was attached.
struct RegisteredCanvas {
  Canvas* canvas;
  Engine* engine;
};
std::vector<RegisteredCanvas>& Canvases() {
  // Built on first use, so a canvas can register no matter in which order other statics are set
  // up.
  static std::vector<RegisteredCanvas> list;
  return list;
}

// The nearest canvas above the object, not counting one on the object itself. Null marks a root
// canvas.
Canvas* ParentCanvas(const GameObject* o) {
  for (const GameObject* p = o->parent(); p; p = p->parent())
    if (auto* c = p->GetComponent<Canvas>()) return c;
  return nullptr;
}

// Sibling indices from the scene root down: compares objects by hierarchy (drawing) order.
std::vector<int> HierarchyKey(const GameObject* o, const std::vector<GameObject*>& roots) {
  // Indices are collected from the object upwards and then reversed: child 2 of child 0 under root
  // 1 gives {1, 0, 2}.
  std::vector<int> key;
  for (; o->parent(); o = o->parent()) key.push_back(o->GetSiblingIndex());
  // An object whose root is not in the list gets the index one past the end, so it sorts after the
  // others.
  auto it = std::find(roots.begin(), roots.end(), o);
  key.push_back(static_cast<int>(it - roots.begin()));
  std::reverse(key.begin(), key.end());
  return key;
}

// Rebuilds the order from the registry. laidOut is left alone, so a hierarchy change that does not
// touch the roots need not cause a new layout.
void Refresh(Engine& engine, EventSystem::CanvasOrder& order) {
  order.version = engine.hierarchyVersion();
  order.roots.clear();
  order.nested.clear();
  std::vector<GameObject*> sceneRoots = engine.AllRoots();
  std::vector<std::pair<std::vector<int>, Canvas*>> keyed;
  for (const RegisteredCanvas& r : Canvases()) {
    if (r.engine != &engine) continue;
    if (Canvas* parent = ParentCanvas(r.canvas->gameObject()))
      order.nested.push_back({r.canvas, parent});
    else
      keyed.push_back({HierarchyKey(r.canvas->gameObject(), sceneRoots), r.canvas});
  }
  // Keys compare element by element, so everything under root 0 comes before everything under root
  // 1, however deep it lies.
  std::sort(keyed.begin(), keyed.end(), [](auto& a, auto& b) { return a.first < b.first; });
  for (auto& [key, canvas] : keyed) order.roots.push_back(canvas);
}

}  // namespace

// Worked out again only after the hierarchy changed.
const EventSystem::CanvasOrder& EventSystem::OrderOf(Engine& engine, CanvasOrder& scratch) {
  // Without an EventSystem module there is nowhere to keep the order, so it is built in the
  // caller's scratch each time. The returned reference may point there, so scratch must outlive
  // it.
  CanvasOrder* order = &scratch;
  if (auto* es = engine.GetModule<EventSystem>()) order = &es->canvasOrder_;
  if (order == &scratch || order->version != engine.hierarchyVersion()) Refresh(engine, *order);
  return *order;
}

void Canvas::OnAttached() { Canvases().push_back({this, Engine::CurrentOrNull()}); }

// The registry holds plain pointers, so a canvas has to leave it before it goes away.
void Canvas::OnDetached() {
  auto& list = Canvases();
  list.erase(std::remove_if(list.begin(), list.end(), [this](const RegisteredCanvas& r) { return r.canvas == this; }),
             list.end());
}

namespace {

// Lays a screen-space root canvas over the area its scaler asks for; whether the wide
// layout was taken.
bool LayOut(Canvas* c, float screenW, float screenH, const PixelRect& safe) {
  auto* scaler = c->gameObject()->GetComponent<CanvasScaler>();
  PixelRect area{0, 0, screenW, screenH};
  if (scaler && scaler->fitSafeArea) area = safe;
  const float w = area.width, h = area.height;
  float scale = 1.0f;
  // The wide settings need an area wider than tall and a reference above zero in both directions;
  // otherwise the ordinary reference and widest aspect apply.
  const bool wide = w > h && scaler && scaler->wideReferenceResolution.x > 0 && scaler->wideReferenceResolution.y > 0;
  if (scaler) {
    Vec2 ref = wide ? scaler->wideReferenceResolution : scaler->referenceResolution;
    if (!scaler->enabled()) {
      scale = c->scaleFactor;  // a switched-off scaler leaves the last scale standing
    } else if (ref.x > 0 && ref.y > 0) {
      if (scaler->screenMatchMode == ScreenMatchMode::Expand) {
        // With a reference of 1080 x 1920 on an area of 2160 x 1920 the ratios are 2 and 1; the
        // smaller keeps the full height visible and the canvas becomes 2160 x 1920 units.
        scale = std::min(w / ref.x, h / ref.y);
      } else {
        // Logarithmic blend, so a screen twice as wide and half as high is a wash at 0.5.
        float logW = std::log2(w / ref.x);
        float logH = std::log2(h / ref.y);
        // Ratios of 2 and 0.5 have the logarithms 1 and -1, which blend to 0 at a match of 0.5 and
        // so give a scale of 1.
        scale = std::exp2(LerpF(logW, logH, Clamp01(scaler->matchWidthOrHeight)));
      }
    }
  }
  // Written as a negation so that NaN is caught too. The scale is a divisor below, and an area of
  // no size would otherwise bring it to zero.
  if (!(scale > 0) || !std::isfinite(scale)) scale = 1.0f;
  c->scaleFactor = scale;
  Vec2 size{w / scale, h / scale};
  const float maxAspect = scaler ? (wide ? scaler->wideMaxAspect : scaler->maxAspect) : 0.0f;
  // Only the width is cut: 1920 x 1080 units with a widest aspect of 1 become 1080 x 1080.
  if (maxAspect > 0) size.x = std::min(size.x, size.y * maxAspect);
  GameObject* o = c->gameObject();
  // Laid out as it stands most frames: then the rect is left alone (asking for it
  // counts as a change).
  const RectLayout* now = o->rectOrNull();
  const Vec2 centre{0.5f, 0.5f};
  // Compares bit patterns instead of values, so a NaN equals itself and does not force a new rect
  // on every pass.
  const auto same = [](Vec2 a, Vec2 b) { return FloatBits(a.x) == FloatBits(b.x) && FloatBits(a.y) == FloatBits(b.y); };
  if (!now || !same(now->anchorMin, centre) || !same(now->anchorMax, centre) || !same(now->pivot, centre) ||
      !same(now->sizeDelta, size)) {
    RectLayout& r = o->rect();
    r.anchorMin = r.anchorMax = r.pivot = centre;
    r.sizeDelta = size;
  }
  o->SetLocalScale({scale, scale, scale});
  o->SetRotation(Quat::Identity());
  // The pivot is the middle of the rect, so the canvas goes to the middle of its area. A canvas
  // narrowed by the aspect limit stays centred this way.
  o->SetPosition({area.x + w * 0.5f, area.y + h * 0.5f, 0});
  return wide;
}

// Everything a layout pass reads: while it stands, another pass would change nothing.
uint64_t LayoutInputs(Engine& engine, const EventSystem::CanvasOrder& order, const PixelRect& safe) {
  Digest d;
  // Not the hierarchy version: objects come and go most frames, the roots seldom.
  d.Add(static_cast<uint64_t>(engine.screenWidth())).Add(static_cast<uint64_t>(engine.screenHeight()));
  d.Add(safe.x).Add(safe.y).Add(safe.width).Add(safe.height);
  for (Canvas* c : order.roots) {
    // The canvas pointer and its place in the sequence count as well, so adding, removing or
    // reordering roots changes the digest.
    d.Add(c).Add(static_cast<uint64_t>(c->renderMode));
    if (c->renderMode != CanvasMode::ScreenSpace) continue;  // laid out by its owner
    // These two are written by the layout itself. Having them here means that a canvas moved or
    // rescaled from outside is laid out again.
    d.Add(c->scaleFactor).Add(c->gameObject()->placementStamp());
    const auto* s = c->gameObject()->GetComponent<CanvasScaler>();
    // Added even when null, so gaining or losing a scaler also counts as a change.
    d.Add(s);
    if (!s) continue;
    d.Add(static_cast<uint64_t>(s->enabled())).Add(static_cast<uint64_t>(s->fitSafeArea));
    d.Add(static_cast<uint64_t>(s->screenMatchMode)).Add(s->matchWidthOrHeight);
    d.Add(s->referenceResolution.x).Add(s->referenceResolution.y).Add(s->maxAspect);
    d.Add(s->wideReferenceResolution.x).Add(s->wideReferenceResolution.y).Add(s->wideMaxAspect);
  }
  return d.value();
}

}  // namespace

// Called several times a frame: a pass over what has not changed since the last is skipped.
void EventSystem::UpdateCanvases(Engine& engine) {
  const float screenW = static_cast<float>(engine.screenWidth());
  const float screenH = static_cast<float>(engine.screenHeight());
  const PixelRect safe = SafeArea::Of(engine);
  CanvasOrder scratch;
  const CanvasOrder& order = OrderOf(engine, scratch);
  // An order built in scratch is gone after this call, so there is no earlier digest to compare
  // with and the pass always runs.
  const bool kept = &order != &scratch;
  if (!kept || order.laidOut != LayoutInputs(engine, order, safe)) {
    for (Canvas* c : order.roots) {
      if (c->renderMode != CanvasMode::ScreenSpace) continue;
      const bool wide = LayOut(c, screenW, screenH, safe);
      if (auto* scaler = c->gameObject()->GetComponent<CanvasScaler>()) scaler->wide_ = wide;
    }
    // Taken again after the pass, because the layout changes scales and placements that are part
    // of the digest. The value from before would not match next time.
    if (kept) order.laidOut = LayoutInputs(engine, order, safe);
  }
  // Nested canvases draw at their root's scale.
  for (auto [canvas, parent] : order.nested) canvas->scaleFactor = parent->scaleFactor;
}

// ---------------------------------------------------------------- raycast

namespace {

// What one cast carries down the tree. CastInto changes canvas, sortingOrder and masks for a
// subtree and puts them back before it returns; drawCounter and out keep growing across canvases.
struct CastContext {
  Ray ray;
  bool needFront;  // world space: only hits in front of the camera
  Vec2 screen;
  Canvas* canvas;
  int sortingOrder;
  std::vector<const GameObject*> masks;
  int* drawCounter;
  std::vector<RaycastResult>* out;
};

// Where the ray meets the plane z = 0 of a local frame, in that frame's x, y; solved with
// the frame's own axes, so no matrix inverse is needed. False when seen edge-on.
bool PlaneHit(const Mat4& toWorld, const Ray& ray, Vec2& local, float& t) {
  // Solves ex * x + ey * y + nd * t = r by Cramer's rule, where the columns of the matrix are the
  // frame's axes and origin. For an unrotated frame at the origin, a ray from (3, 4, -10) along +z
  // gives x = 3, y = 4 and t = 10.
  Vec3 ex{toWorld.at(0, 0), toWorld.at(1, 0), toWorld.at(2, 0)};
  Vec3 ey{toWorld.at(0, 1), toWorld.at(1, 1), toWorld.at(2, 1)};
  Vec3 origin{toWorld.at(0, 3), toWorld.at(1, 3), toWorld.at(2, 3)};
  Vec3 nd = -ray.direction;
  Vec3 r = ray.origin - origin;
  float det = Dot(ex, Cross(ey, nd));
  // The determinant also vanishes when an object is scaled to nothing along x or y, so such an
  // object cannot be hit.
  if (std::fabs(det) < 1e-12f) return false;
  local = {Dot(r, Cross(ey, nd)) / det, Dot(ex, Cross(r, nd)) / det};
  t = Dot(ex, Cross(ey, r)) / det;
  return true;
}

// Whether the ray meets the object's rect, and where in the world.
bool HitRect(const GameObject& o, const Ray& ray, bool needFront, Vec3& worldHit) {
  const RectLayout* r = o.rectOrNull();
  if (!r) return false;
  Vec2 p;
  float t;
  if (!PlaneHit(o.localToWorldMatrix(), ray, p, t)) return false;
  if (needFront && t < 0) return false;
  Vec2 size = o.rectSize();
  // Local coordinates start at the pivot: a 200 x 100 rect with its pivot in the middle runs from
  // -100 to 100 and from -50 to 50. Points on the edge count as inside.
  float x0 = -r->pivot.x * size.x, y0 = -r->pivot.y * size.y;
  if (p.x < x0 || p.y < y0 || p.x > x0 + size.x || p.y > y0 + size.y) return false;
  worldHit = ray.origin + ray.direction * t;
  return true;
}

// Walks the tree depth first, an object's own graphics before its children, and numbers graphics
// as it goes, so a higher number means drawn later. An inactive object hides its whole subtree.
void CastInto(const GameObject& o, CastContext& ctx) {
  if (!o.activeInHierarchy()) return;
  Canvas* savedCanvas = ctx.canvas;
  int savedOrder = ctx.sortingOrder;
  // One look at each component: graphics are many, canvases and masks few.
  Graphic* graphics[4];
  // Up to four graphics fit in the fixed array, which spares an allocation on nearly every object;
  // with more, the full list is fetched below.
  int graphicCount = 0;
  bool moreGraphics = false;
  bool masked = false;
  for (auto& comp : o.components()) {
    Component* c = comp.get();
    if (auto* g = c->As<Graphic>()) {
      if (graphicCount < 4)
        graphics[graphicCount++] = g;
      else
        moreGraphics = true;
    } else if (auto* canvas = c->As<Canvas>()) {
      if (!canvas->enabled()) {  // a switched-off canvas shows nothing under it
        // No mask has been pushed at this point, so the canvas and its order are all there is to
        // restore.
        ctx.canvas = savedCanvas;
        ctx.sortingOrder = savedOrder;
        return;
      }
      // Components are all looked at before any graphic is cast, so this canvas also applies to
      // graphics listed before it on the same object.
      ctx.canvas = canvas;
      ctx.sortingOrder = canvas->sortingOrder;
    } else if (c->Is<RectMask2D>()) {
      // A mask on an object without a rect clips nothing.
      masked = o.isRect();
    }
  }
  if (masked) ctx.masks.push_back(&o);
  std::vector<Graphic*> many;
  if (moreGraphics) many = o.GetComponents<Graphic>();
  int total = moreGraphics ? static_cast<int>(many.size()) : graphicCount;
  for (int gi = 0; gi < total; ++gi) {
    Graphic* g = moreGraphics ? many[static_cast<size_t>(gi)] : graphics[gi];
    if (!g->enabled()) continue;
    // Counted before the raycastTarget test, so graphics that ignore the pointer still take their
    // number in the drawing order.
    int order = (*ctx.drawCounter)++;
    if (!g->raycastTarget || !o.isRect()) continue;
    Vec3 hit;
    if (!HitRect(o, ctx.ray, ctx.needFront, hit)) continue;
    bool clipped = false;
    // The point has to lie inside the rect of each mask on the way down, including one on this
    // object.
    for (const GameObject* m : ctx.masks) {
      Vec3 unused;
      if (!HitRect(*m, ctx.ray, ctx.needFront, unused)) clipped = true;
    }
    if (clipped) continue;
    RaycastResult r;
    r.gameObject = const_cast<GameObject*>(&o);
    r.graphic = g;
    r.canvas = ctx.canvas;
    r.worldPosition = hit;
    r.screenPosition = ctx.screen;
    r.sortingOrder = ctx.sortingOrder;
    r.drawOrder = order;
    ctx.out->push_back(r);
  }
  // Children come after the object's own graphics and get higher numbers, so they win over their
  // parent.
  for (auto& child : o.children()) CastInto(*child, ctx);
  if (masked) ctx.masks.pop_back();
  ctx.canvas = savedCanvas;
  ctx.sortingOrder = savedOrder;
}

}  // namespace

void EventSystem::RaycastAll(Vec2 screenPos, std::vector<RaycastResult>& results) const {
  results.clear();
  Engine* engine = Engine::CurrentOrNull();
  if (!engine) return;
  CanvasOrder scratch;
  const CanvasOrder& order = OrderOf(*engine, scratch);
  // Member buffers are reused, so a cast need not allocate once they have grown.
  std::vector<RaycastResult>& screen = screenHits_;
  std::vector<RaycastResult>& world = worldHits_;
  screen.clear();
  world.clear();
  // One counter for all canvases, so between canvases of equal sorting order the one later in the
  // hierarchy is in front.
  int counter = 0;
  for (Canvas* canvas : order.roots) {
    if (!canvas->isActiveAndEnabled()) continue;
    CastContext ctx{};
    ctx.screen = screenPos;
    ctx.canvas = canvas;
    ctx.sortingOrder = canvas->sortingOrder;
    ctx.drawCounter = &counter;
    if (canvas->renderMode == CanvasMode::ScreenSpace) {
      // A screen-space canvas lies in world space with one unit per pixel, so the ray starts at
      // the pointer's pixel and runs straight along z, from far in front of the canvas.
      ctx.ray = {{screenPos.x, screenPos.y, -1e6f}, {0, 0, 1}};
      ctx.needFront = false;
      ctx.out = &screen;
    } else {
      Camera* cam = canvas->worldCamera ? canvas->worldCamera : Camera::main();
      // Without an active camera there is no ray, so the canvas cannot be hit.
      if (!cam || !cam->isActiveAndEnabled()) continue;
      ctx.ray = cam->ScreenPointToRay(screenPos);
      ctx.needFront = true;
      ctx.out = &world;
    }
    CastInto(*canvas->gameObject(), ctx);
  }
  // Sorting order decides first, then drawing order: a graphic of order 5 numbered 2 is in front
  // of one of order 0 numbered 40. Distance from the camera plays no part, not even in world
  // space.
  auto front = [](const RaycastResult& a, const RaycastResult& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    return a.drawOrder > b.drawOrder;
  };
  // Screen-space canvases are drawn over the 3D scene and its world-space canvases.
  std::stable_sort(screen.begin(), screen.end(), front);
  std::stable_sort(world.begin(), world.end(), front);
  results.insert(results.end(), screen.begin(), screen.end());
  results.insert(results.end(), world.begin(), world.end());
}

bool EventSystem::ScreenPointToLocalPointInRectangle(const GameObject& rect, Vec2 screenPos, Vec2& local) {
  // The loop overwrites root on its way up, so the topmost canvas decides which ray is used. The
  // result is measured from the rect's pivot and may lie outside the rect; false means no camera
  // or a plane seen edge-on.
  Canvas* root = nullptr;
  for (const GameObject* o = &rect; o; o = o->parent())
    if (auto* c = o->GetComponent<Canvas>()) root = c;
  Ray ray{{screenPos.x, screenPos.y, -1e6f}, {0, 0, 1}};
  if (root && root->renderMode == CanvasMode::WorldSpace) {
    Camera* cam = root->worldCamera ? root->worldCamera : Camera::main();
    if (!cam) return false;
    ray = cam->ScreenPointToRay(screenPos);
  }
  float t;
  return PlaneHit(rect.localToWorldMatrix(), ray, local, t);
}

// ---------------------------------------------------------------- statics

EventSystem* EventSystem::current() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->GetModule<EventSystem>() : nullptr;
}

GameObject* EventSystem::currentSelectedGameObject() {
  EventSystem* es = current();
  return es ? es->selected_.get() : nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* selected) {
  if (EventSystem* es = current()) es->selected_ = selected;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
  EventSystem* es = current();
  if (!es) return false;
  // Answers from the casts of the latest PreUpdate. Id -1 is the mouse, and an id not seen in that
  // update counts as not over anything.
  auto it = es->over_.find(pointerId);
  return it != es->over_.end() && it->second;
}

// ---------------------------------------------------------------- event delivery

namespace {

enum class Handler { Pointer, Drag };

bool Answers(const Behaviour& b, Handler h) {
  if (!b.isActiveAndEnabled()) return false;
  return h == Handler::Pointer ? b.HandlesPointer() : b.HandlesDrag();
}

// Climbs from the object to the nearest one, itself included, with an active behaviour that
// handles the event. A press on a label inside a button reaches the button this way.
GameObject* FindHandler(GameObject* o, Handler h) {
  for (; o; o = o->parent())
    for (auto& c : o->components())
      if (auto* b = c->As<Behaviour>(); b && Answers(*b, h)) return o;
  return nullptr;
}

// Calls fn on every behaviour of o that answers h; callbacks may change o's components.
template <class F>
void Send(GameObject* o, Handler h, const char* what, F fn) {
  if (!o) return;
  // Targets are collected before the first call and each is checked again just before its own,
  // since an earlier callback may have destroyed or disabled it.
  std::vector<Ref<Behaviour>> targets;
  for (auto& c : o->components())
    if (auto* b = c->As<Behaviour>(); b && Answers(*b, h)) targets.emplace_back(b);
  Engine& engine = Engine::Current();
  for (auto& t : targets)
    if (Behaviour* b = t.get(); b && Answers(*b, h)) engine.Guarded(b, what, [&] { fn(*b); });
}

}  // namespace

// Like FindHandler, but either kind of handling will do.
GameObject* EventSystem::HandlerOf(GameObject* o) {
  for (; o; o = o->parent())
    for (auto& c : o->components())
      if (auto* b = c->As<Behaviour>(); b && (Answers(*b, Handler::Pointer) || Answers(*b, Handler::Drag))) return o;
  return nullptr;
}

void EventSystem::BeginFrame() {
  if (Engine* e = Engine::CurrentOrNull()) UpdateCanvases(*e);
}

void EventSystem::EndFrame() {
  if (Engine* e = Engine::CurrentOrNull()) UpdateCanvases(*e);
}

void EventSystem::PreUpdate() {
  // Rebuilt on each update, so a finger that has been lifted no longer counts as over something.
  over_.clear();
  Input* in = Input::Get();
  if (!in) return;
  const std::vector<Touch>& touches = in->touches();
  if (!touches.empty()) {
    std::vector<Touch> snapshot = touches;  // handlers may queue input; the frame's state stays
    for (const Touch& t : snapshot) {
      bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
      // A finger counts as held until it ends, and a cancelled touch is handled as a release.
      ProcessPointer(t.fingerId, t.phase == TouchPhase::Began, !ended, ended, t.position, t.deltaPosition);
      // Forgotten once lifted, so a finger id used again starts with clean state.
      if (ended) pointers_.erase(t.fingerId);
    }
    // The mouse follows the first touch.
    over_[-1] = over_[snapshot.front().fingerId];
    // While there are touches the mouse is not processed, so one tap is not delivered twice.
    return;
  }
  if (in->mouseUsed())
    ProcessPointer(-1, in->rawMouseDown(0), in->rawMouseHeld(0), in->rawMouseUp(0), in->rawMousePosition(),
                   in->rawMouseDelta());
}

void EventSystem::ProcessPointer(int id, bool down, bool held, bool up, Vec2 position, Vec2 delta) {
  // Created on first sight and kept between updates; this is what links a release to its press.
  PointerEventData& e = pointers_[id];
  e.pointerId = id;
  e.position = position;
  e.delta = delta;
  // Cast on each update, pressed or not, so IsPointerOverGameObject also works for a hovering
  // mouse.
  RaycastAll(position, hits_);
  e.pointerCurrentRaycast = hits_.empty() ? RaycastResult{} : hits_.front();
  e.pointerEnter = e.pointerCurrentRaycast.gameObject;
  over_[id] = e.pointerCurrentRaycast.gameObject != nullptr;
  if (down) Press(e);
  // Not run in the update of the press itself. In the update of the release it runs before
  // Release, so the last movement arrives ahead of OnEndDrag. A tap that starts and ends within
  // one update goes from Press straight to Release.
  if ((held || up) && e.pressed && !down) Drag(e);
  if (up && e.pressed) Release(e);
}

void EventSystem::Press(PointerEventData& e) {
  e.pressed = true;
  e.eligibleForClick = true;
  e.dragging = false;
  // The movement that brought the pointer here is not part of the press.
  e.delta = {};
  e.pressPosition = e.position;
  e.pointerPressRaycast = e.pointerCurrentRaycast;
  GameObject* hit = e.pointerCurrentRaycast.gameObject;
  e.rawPointerPress = hit;
  // The two handlers are looked up separately and may differ: with a button inside a scrolling
  // list, the button takes the press and the list the drag.
  GameObject* press = FindHandler(hit, Handler::Pointer);
  GameObject* drag = FindHandler(hit, Handler::Drag);
  e.pointerPress = press;
  e.pointerDrag = drag;

  // The pressed element becomes the selection; a press on anything else clears it.
  GameObject* select = press ? press : drag;
  // A Selectable that is not interactable clears the selection, though its behaviours are still
  // sent OnPointerDown.
  if (select)
    if (auto* s = select->GetComponent<Selectable>(); s && !s->interactable()) select = nullptr;
  // Set before the handlers run, so a selection made in OnPointerDown is not overwritten.
  selected_ = select;

  Send(press, Handler::Pointer, "OnPointerDown", [&](Behaviour& b) { b.OnPointerDown(e); });
}

void EventSystem::Drag(PointerEventData& e) {
  GameObject* drag = e.pointerDrag.get();
  if (!drag) return;
  bool moved = e.delta.x != 0 || e.delta.y != 0;
  if (!e.dragging) {
    // Measured from where the press began, not per update, so a slow drag also starts in the end,
    // while a finger that trembles a little still clicks.
    if ((e.position - e.pressPosition).Length() < kDragThreshold) return;
    e.dragging = true;
    Send(drag, Handler::Drag, "OnBeginDrag", [&](Behaviour& b) { b.OnBeginDrag(e); });
    // Once something else takes the drag, the press no longer counts as a click.
    if (GameObject* press = e.pointerPress.get(); press && press != e.pointerDrag.get()) {
      // The pressed element gets its OnPointerUp here, and pointerPress is then cleared, so
      // Release does not send it a second one.
      Send(press, Handler::Pointer, "OnPointerUp", [&](Behaviour& b) { b.OnPointerUp(e); });
      e.eligibleForClick = false;
      e.pointerPress = nullptr;
      e.rawPointerPress = nullptr;
    }
    // The update that begins a drag also sends OnDrag, even if the pointer did not move in this
    // very update.
    moved = true;
  }
  if (moved)
    if (GameObject* d = e.pointerDrag.get()) Send(d, Handler::Drag, "OnDrag", [&](Behaviour& b) { b.OnDrag(e); });
}

void EventSystem::Release(PointerEventData& e) {
  GameObject* press = e.pointerPress.get();
  Send(press, Handler::Pointer, "OnPointerUp", [&](Behaviour& b) { b.OnPointerUp(e); });
  // The click goes out only if the pointer is released over the same handler it pressed. Sliding
  // off a button gives OnPointerUp without a click.
  GameObject* clickTarget = FindHandler(e.pointerCurrentRaycast.gameObject, Handler::Pointer);
  // pointerPress is read again because the OnPointerUp callback may have changed it. When one
  // object handles both press and drag, a drag released over it still counts as a click.
  if (press && e.eligibleForClick && press == clickTarget && e.pointerPress.get() == press)
    Send(press, Handler::Pointer, "OnPointerClick", [&](Behaviour& b) { b.OnPointerClick(e); });
  // Sent only if a drag really began, so OnEndDrag is paired with an earlier OnBeginDrag.
  if (e.dragging)
    if (GameObject* d = e.pointerDrag.get()) Send(d, Handler::Drag, "OnEndDrag", [&](Behaviour& b) { b.OnEndDrag(e); });
  // Everything about the press is reset, so later updates send no drag or release until the next
  // press.
  e.pressed = false;
  e.dragging = false;
  e.eligibleForClick = false;
  e.pointerPress = nullptr;
  e.rawPointerPress = nullptr;
  e.pointerDrag = nullptr;
}

}  // namespace bistrova
