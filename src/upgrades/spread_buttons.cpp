#include "upgrades/spread_buttons.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/screen_layout.h"
#include "platform/ui/canvas.h"

namespace bistrova {

namespace {
constexpr float kNearer = 0.4f;  // of the item's depth
}  // namespace

std::vector<Vec2> SpreadButtons::Apart(const std::vector<Vec2>& wanted, const std::vector<Vec2>& sizes, float gap,
                                       const std::vector<bool>& held, const std::vector<bool>& bounded,
                                       const PixelRect& within, const std::vector<PixelRect>& avoid) {
  std::vector<Vec2> at = wanted;
  constexpr float kInf = std::numeric_limits<float>::infinity();
  // Pushing along the line between the centres (not along an axis) moves the buttons
  // smoothly while the view is dragged: no jump where one axis takes over from the other.
  for (int round = 0; round < 100; ++round) {
    bool moved = false;
    for (size_t i = 0; i < at.size(); ++i)
      for (size_t j = i + 1; j < at.size(); ++j) {
        const Vec2 d = at[j] - at[i];
        const float spanX = (sizes[i].x + sizes[j].x) * 0.5f + gap, spanY = (sizes[i].y + sizes[j].y) * 0.5f + gap;
        const float ax = std::abs(d.x), ay = std::abs(d.y);
        if (ax >= spanX || ay >= spanY) continue;
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        const Vec2 u = length > 1e-3f ? d * (1 / length) : Vec2{1, 0};
        const float tx = std::abs(u.x) > 1e-4f ? (spanX - ax) / std::abs(u.x) : kInf;
        const float ty = std::abs(u.y) > 1e-4f ? (spanY - ay) / std::abs(u.y) : kInf;
        const float push = std::min(tx, ty) + 0.05f;
        const bool holdI = i < held.size() && held[i], holdJ = j < held.size() && held[j];
        const float shareI = holdI == holdJ ? 0.5f : (holdI ? 0.0f : 1.0f);
        at[i] = at[i] - u * (push * shareI);
        at[j] = at[j] + u * (push * (1 - shareI));
        moved = true;
      }
    for (size_t i = 0; i < at.size() && i < avoid.size(); ++i) {
      const PixelRect& r = avoid[i];
      if (!(r.width > 0 && r.height > 0)) continue;
      const Vec2 half = sizes[i] * 0.5f + Vec2{gap, gap};
      if (at[i].x <= r.x - half.x || at[i].x >= r.right() + half.x || at[i].y <= r.y - half.y ||
          at[i].y >= r.top() + half.y)
        continue;
      const float ways[4] = {at[i].x - (r.x - half.x), r.right() + half.x - at[i].x, at[i].y - (r.y - half.y),
                             r.top() + half.y - at[i].y};
      const int way = static_cast<int>(std::min_element(ways, ways + 4) - ways);
      if (way == 0) at[i].x = r.x - half.x;
      if (way == 1) at[i].x = r.right() + half.x;
      if (way == 2) at[i].y = r.y - half.y;
      if (way == 3) at[i].y = r.top() + half.y;
      moved = true;
    }
    for (size_t i = 0; i < at.size() && i < bounded.size(); ++i) {
      if (!bounded[i]) continue;
      const Vec2 half = sizes[i] * 0.5f;
      at[i].x = std::clamp(at[i].x, within.x + half.x, std::max(within.x + half.x, within.right() - half.x));
      at[i].y = std::clamp(at[i].y, within.y + half.y, std::max(within.y + half.y, within.top() - half.y));
    }
    if (!moved) break;
  }
  return at;
}

bool InterfaceScreenRect(const GameObject& element, PixelRect& out) {
  const RectLayout* layout = element.rectOrNull();
  if (!layout) return false;
  const Vec2 size = element.rectSize(), pivot = layout->pivot;
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (int i = 0; i < 4; ++i) {
    const Vec3 corner{(static_cast<float>(i & 1) - pivot.x) * size.x, (static_cast<float>(i >> 1) - pivot.y) * size.y,
                      0};
    const Vec3 p = element.TransformPoint(corner);
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  if (!(x1 > x0 && y1 > y0)) return false;
  out = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

namespace {

// A box moved the least way out of every rectangle it overlaps (with a margin), in turn;
// a way that keeps it inside `within` first, when one is given.
Vec2 PushedClear(Vec2 centre, Vec2 size, const std::vector<PixelRect>& fixed, float margin,
                 const PixelRect* within = nullptr) {
  const auto inside = [&](Vec2 c) {
    return !within || (c.x - size.x * 0.5f >= within->x && c.x + size.x * 0.5f <= within->right() &&
                       c.y - size.y * 0.5f >= within->y && c.y + size.y * 0.5f <= within->top());
  };
  for (int round = 0; round < 3; ++round)
    for (const PixelRect& r : fixed) {
      const float cx = r.x + r.width * 0.5f, cy = r.y + r.height * 0.5f;
      const float spanX = (size.x + r.width) * 0.5f + margin, spanY = (size.y + r.height) * 0.5f + margin;
      const float dx = centre.x - cx, dy = centre.y - cy;
      if (std::fabs(dx) >= spanX || std::fabs(dy) >= spanY) continue;
      const Vec2 ways[4] = {
          {cx - spanX, centre.y}, {cx + spanX, centre.y}, {centre.x, cy - spanY}, {centre.x, cy + spanY}};
      const Vec2* best = nullptr;
      float bestCost = 1e30f;
      for (const Vec2& way : ways) {
        const float cost = (way - centre).Length() + (inside(way) ? 0.0f : 1e20f);
        if (cost < bestCost) bestCost = cost, best = &way;
      }
      centre = *best;
    }
  return centre;
}

// The screen box (width, height in pixels) of a square of side `side` (world units) at
// `world`, turned the way BuildPlus turns it: facing along the ray from the camera.
Vec2 ScreenBox(const Camera& camera, Vec3 world, float side) {
  const Vec3 view = world - camera.gameObject()->position();
  if (view.SqrLength() < 1e-12f) return {0, 0};
  const Quat turn = Quat::LookRotation(view);
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (int i = 0; i < 4; ++i) {
    const Vec3 corner{((i & 1) - 0.5f) * side, (((i >> 1) & 1) - 0.5f) * side, 0};
    const Vec3 p = camera.WorldToScreenPoint(world + turn * corner);
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  return {x1 - x0, y1 - y0};
}

// The screen box of what an item shows now (its active parts), grown by each part; left
// empty when it shows none.
void ItemBox(const Camera& camera, const GameObject& o, PixelRect& box, bool& any) {
  if (!o.activeInHierarchy()) return;
  if (const auto* mesh = o.GetComponent<MeshRenderer>(); mesh && mesh->enabled()) {
    Vec3 lo = mesh->size * -0.5f, hi = mesh->size * 0.5f;
    if (mesh->shape == MeshShape::Custom && mesh->mesh && !mesh->mesh->positions.empty()) {
      lo = hi = mesh->mesh->positions.front();
      for (const Vec3& p : mesh->mesh->positions)
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)},
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    for (int i = 0; i < 8; ++i) {
      const Vec3 corner{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
      const Vec3 s = camera.WorldToScreenPoint(o.TransformPoint(corner));
      if (s.z <= camera.nearClipPlane) continue;
      if (!any) {
        box = {s.x, s.y, 0, 0}, any = true;
        continue;
      }
      const float x0 = std::min(box.x, s.x), y0 = std::min(box.y, s.y);
      box = {x0, y0, std::max(box.right(), s.x) - x0, std::max(box.top(), s.y) - y0};
    }
  }
  for (const auto& child : o.children()) ItemBox(camera, *child, box, any);
}

PixelRect ItemBox(const Camera& camera, const GameObject& item) {
  PixelRect box{};
  bool any = false;
  ItemBox(camera, item, box, any);
  return box;
}

}  // namespace

void SpreadButtons::LateUpdate() {
  GameObject* self = gameObject();
  const auto* canvas = self->GetComponent<Canvas>();
  const Camera* camera = canvas && canvas->worldCamera ? canvas->worldCamera : Camera::main();
  if (!camera) return;
  const Engine& engine = Engine::Current();
  const float dp = screen_layout::PixelsPerDp(engine.screenWidth(), engine.screenHeight());
  const float least = sizeDp * dp;
  const float unit = buttonUnits * self->lossyScale().x;  // a button's side in the world at scale 1

  std::vector<GameObject*> buttons;
  std::vector<Vec2> wanted;
  std::vector<float> depth;
  std::vector<int> index;
  const int count = std::min(self->childCount(), static_cast<int>(anchors.size()));
  for (int i = 0; i < count; ++i) {
    const Vec3 s = camera->WorldToScreenPoint(anchors[static_cast<size_t>(i)]);
    if (s.z <= camera->nearClipPlane) continue;  // behind the camera: left where it is
    buttons.push_back(self->GetChild(i));
    index.push_back(i);
    wanted.push_back({s.x, s.y});
    depth.push_back(s.z);
  }
  // A button keeps its size on the screen at any depth, so it is drawn nearer the camera
  // than its item, along the same ray: no wall or tree in between hides part of it.
  const auto worldAt = [&](size_t i, Vec2 screen) {
    return camera->ScreenToWorldPoint({screen.x, screen.y, depth[i] * kNearer});
  };
  // The scale that gives a button its least side on the screen, and the box it then takes.
  // A button turned to the camera away from the view's middle shows a larger box.
  std::vector<float> scale(buttons.size());
  std::vector<Vec2> box(buttons.size());
  // Its price tag (under it) and an open price bubble (child 0, above or below it) take
  // their room too: the neighbours move aside rather than hide under them or cover them.
  std::vector<Vec2> lift(buttons.size());
  std::vector<bool> open(buttons.size());
  const auto measure = [&](const std::vector<Vec2>& at) {
    for (size_t i = 0; i < buttons.size(); ++i) {
      const Vec2 b = ScreenBox(*camera, worldAt(i, at[i]), unit);
      const float side = std::max(1e-3f, std::min(b.x, b.y));
      scale[i] = least / side;
      box[i] = b * scale[i];
      float bottom = -0.5f, top = 0.5f, wide = 1.0f;
      const auto take = [&](const GameObject* part) {
        const Vec2 size = part->rectSize() / buttonUnits;
        const float middle = part->localPosition().y / buttonUnits;
        bottom = std::min(bottom, middle - size.y * 0.5f), top = std::max(top, middle + size.y * 0.5f);
        wide = std::max(wide, size.x);
      };
      const GameObject* bubble = buttons[i]->childCount() > 0 ? buttons[i]->GetChild(0) : nullptr;
      open[i] = bubble && bubble->activeSelf() && bubble->isRect();
      if (open[i]) take(bubble);
      if (const GameObject* tag = buttons[i]->FindChild("Tag"); tag && tag->activeSelf() && tag->isRect()) take(tag);
      lift[i] = {0, (bottom + top) * 0.5f * box[i].y};
      box[i] = {wide * box[i].x, (top - bottom) * box[i].y};
    }
  };
  // The fixed interface over the view, and the room it leaves.
  std::vector<PixelRect> fixed;
  for (const Ref<GameObject>& element : keepClear) {
    if (!element || !element->activeInHierarchy()) continue;
    if (PixelRect r; InterfaceScreenRect(*element, r)) fixed.push_back(r);
    // A small button takes its press over a larger clear area of its own.
    if (const GameObject* hit = element->FindChild("HitArea"))
      if (PixelRect r; hit->activeInHierarchy() && InterfaceScreenRect(*hit, r)) fixed.push_back(r);
  }
  // What was just built stays in sight: every button keeps clear of it, as of the fixed
  // interface.
  for (size_t child = 0; child < hiddenUntil_.size() && child < items.size(); ++child)
    if (hiddenUntil_[child] >= 0 && items[child]) {
      const PixelRect shows = ItemBox(*camera, *items[child]);
      if (shows.width > 0 && shows.height > 0) fixed.push_back(shows);
    }
  const PixelRect safe = SafeArea::Of(engine);
  const float margin = gapDp * dp;
  const auto inView = [&](size_t i) {
    return wanted[i].x >= safe.x && wanted[i].x <= safe.right() && wanted[i].y >= safe.y && wanted[i].y <= safe.top();
  };
  const auto keepClearOf = [&](std::vector<Vec2>& at) {
    for (size_t i = 0; i < at.size(); ++i) {
      Vec2 c = at[i] + lift[i];
      c = PushedClear(c, box[i], fixed, margin, inView(i) ? &safe : nullptr);
      // A button whose item is in view stays wholly in view; the others come in as the
      // view is dragged their way.
      if (inView(i)) {
        c.x = std::clamp(c.x, safe.x + box[i].x * 0.5f + margin,
                         std::max(safe.x + box[i].x * 0.5f + margin, safe.right() - box[i].x * 0.5f - margin));
        c.y = std::clamp(c.y, safe.y + box[i].y * 0.5f + margin,
                         std::max(safe.y + box[i].y * 0.5f + margin, safe.top() - box[i].y * 0.5f - margin));
        c = PushedClear(c, box[i], fixed, margin, &safe);
      }
      at[i] = c - lift[i];
    }
  };
  // A held button keeps the offset it had when its bubble opened.
  offsets_.resize(static_cast<size_t>(self->childCount()));
  hiddenUntil_.resize(static_cast<size_t>(self->childCount()), -1.0);
  std::vector<Vec2> aim;       // where each button would stand, by its item
  std::vector<PixelRect> own;  // what each button's item shows, on the screen
  const auto apart = [&](const std::vector<Vec2>* from = nullptr, bool bound = false) {
    std::vector<Vec2> centres(wanted.size());
    for (size_t i = 0; i < wanted.size(); ++i)
      centres[i] = from ? (*from)[i] + lift[i]
                        : (open[i] ? wanted[i] + offsets_[static_cast<size_t>(index[i])] : aim[i]) + lift[i];
    // The button just tapped stays under the finger; the others make way, and all make
    // way for the fixed interface, which stands as held boxes of its own.
    std::vector<Vec2> sizes = box;
    std::vector<bool> held = open;
    // A button whose item is in view stays wholly in view while the others make way.
    std::vector<bool> bounded(wanted.size());
    for (size_t i = 0; bound && i < wanted.size(); ++i) bounded[i] = inView(i);
    for (const PixelRect& r : fixed) {
      centres.push_back({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
      sizes.push_back({r.width, r.height});
      held.push_back(true);
    }
    const PixelRect room = holdWithin.width > 0 && holdWithin.height > 0 ? holdWithin : safe;
    const PixelRect within{room.x + margin, room.y + margin, room.width - 2 * margin, room.height - 2 * margin};
    std::vector<Vec2> at = Apart(centres, sizes, gapDp * dp, held, bounded, within, own);
    at.resize(wanted.size());
    for (size_t i = 0; i < at.size(); ++i) at[i] = at[i] - lift[i];
    return at;
  };
  measure(wanted);
  // A button that would stand in front of what its item shows stands beside it instead
  // (above it, mostly), so that a new look is seen once the button is back.
  aim = wanted;
  own.assign(buttons.size(), PixelRect{});
  for (size_t i = 0; i < buttons.size(); ++i) {
    const size_t child = static_cast<size_t>(index[i]);
    if (child >= items.size() || !items[child]) continue;
    own[i] = ItemBox(*camera, *items[child]);
    if (!(own[i].width > 0 && own[i].height > 0)) continue;
    aim[i] = PushedClear(wanted[i] + lift[i], box[i], {own[i]}, margin, inView(i) ? &safe : nullptr) - lift[i];
  }
  std::vector<Vec2> at = apart();
  keepClearOf(at);
  // Once more with the boxes where the buttons went (a little bigger or smaller there),
  // and a last round apart from where they were kept clear.
  measure(at);
  at = apart();
  keepClearOf(at);
  measure(at);
  const std::vector<Vec2> kept = at;
  // Held wholly in view while the view is framed for them; once the player drags it (and
  // may crowd many items by one edge) apart matters more, and some go beyond the edge.
  at = apart(&kept, holdInView);
  // Closer than half the gap: the boxes, sized again where they stand, could touch.
  const auto crowded = [&] {
    const float close = margin * 0.5f;
    for (size_t i = 0; i < at.size(); ++i)
      for (size_t j = i + 1; j < at.size(); ++j) {
        const Vec2 d = (at[j] + lift[j]) - (at[i] + lift[i]);
        if (std::abs(d.x) < (box[i].x + box[j].x) * 0.5f + close &&
            std::abs(d.y) < (box[i].y + box[j].y) * 0.5f + close)
          return true;
      }
    return false;
  };
  measure(at);  // each button sized where it stands
  crowded_ = holdInView && crowded();
  const double now = engine.time();
  for (size_t i = 0; i < buttons.size(); ++i) {
    const size_t child = static_cast<size_t>(index[i]);
    offsets_[child] = at[i] - wanted[i];
    buttons[i]->SetLocalPosition(self->InverseTransformPoint(worldAt(i, at[i])));
    // Just built: out of the way while the new look shows, then back.
    const double hidden = hiddenUntil_[child] - now;
    const float shown = hidden > 0 ? 0.0f : std::min(1.0f, static_cast<float>(-hidden / kRevealSeconds));
    const float s = scale[i] * (hiddenUntil_[child] < 0 ? 1.0f : shown);
    buttons[i]->SetLocalScale({s, s, s});
    if (open[i]) PlaceBubble(*buttons[i]->GetChild(0), at[i], least, safe, fixed);
  }
}

void SpreadButtons::Reveal(int child) {
  if (child < 0) return;
  hiddenUntil_.resize(std::max(hiddenUntil_.size(), static_cast<size_t>(child) + 1), -1.0);
  hiddenUntil_[static_cast<size_t>(child)] = Engine::Current().time() + kHideSeconds;
}

void SpreadButtons::PlaceBubble(GameObject& bubble, Vec2 button, float buttonPixels, const PixelRect& safe,
                                const std::vector<PixelRect>& fixed) const {
  // Above the button, unless it would leave the screen or lie under the fixed interface.
  const float perUnit = buttonPixels / buttonUnits;
  const float offset = std::fabs(bubble.localPosition().y);
  const Vec2 size = bubble.rectSize() * perUnit;
  const Vec2 above{button.x, button.y + offset * perUnit};
  bool room = above.y + size.y * 0.5f <= safe.top();
  for (const PixelRect& r : fixed)
    if (std::fabs(above.x - (r.x + r.width * 0.5f)) < (size.x + r.width) * 0.5f &&
        std::fabs(above.y - (r.y + r.height * 0.5f)) < (size.y + r.height) * 0.5f)
      room = false;
  const float side = room ? 1.0f : -1.0f;
  const Vec3 at = bubble.localPosition();
  bubble.SetLocalPosition({at.x, side * offset, at.z});
  if (GameObject* tail = bubble.FindChild("Tail")) {
    const Vec3 t = tail->localPosition();
    tail->SetLocalPosition({t.x, -side * std::fabs(t.y), t.z});
  }
}

}  // namespace bistrova
