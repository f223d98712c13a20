#include "upgrades/spread_buttons.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/screen_layout.h"
#include "platform/ui/canvas.h"

namespace bistrova {

namespace {
constexpr float kNearer = 0.4f;  // of the item's depth
}  // namespace

std::vector<Vec2> SpreadButtons::Apart(const std::vector<Vec2>& wanted, const std::vector<Vec2>& sizes, float gap,
                                       const std::vector<bool>& held) {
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
    if (!moved) break;
  }
  return at;
}

namespace {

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
  // An open price bubble (child 0, above its button) takes its room too: the neighbours
  // move aside rather than hide under it or cover it.
  std::vector<Vec2> lift(buttons.size());
  std::vector<bool> open(buttons.size());
  const auto measure = [&](const std::vector<Vec2>& at) {
    for (size_t i = 0; i < buttons.size(); ++i) {
      const Vec2 b = ScreenBox(*camera, worldAt(i, at[i]), unit);
      const float side = std::max(1e-3f, std::min(b.x, b.y));
      scale[i] = least / side;
      box[i] = b * scale[i];
      lift[i] = {0, 0};
      const GameObject* bubble = buttons[i]->childCount() > 0 ? buttons[i]->GetChild(0) : nullptr;
      open[i] = bubble && bubble->activeSelf() && bubble->isRect();
      if (open[i]) {
        const Vec2 size = bubble->rectSize() / buttonUnits;
        const Vec2 middle{bubble->localPosition().x / buttonUnits, bubble->localPosition().y / buttonUnits};
        const float bottom = std::min(-0.5f, middle.y - size.y * 0.5f), top = std::max(0.5f, middle.y + size.y * 0.5f);
        lift[i] = {0, (bottom + top) * 0.5f * box[i].y};
        box[i] = {std::max(1.0f, size.x) * box[i].x, (top - bottom) * box[i].y};
      }
    }
  };
  // A held button keeps the offset it had when its bubble opened.
  offsets_.resize(static_cast<size_t>(self->childCount()));
  const auto apart = [&] {
    std::vector<Vec2> centres(wanted.size());
    for (size_t i = 0; i < wanted.size(); ++i)
      centres[i] = wanted[i] + lift[i] + (open[i] ? offsets_[static_cast<size_t>(index[i])] : Vec2{});
    // The button just tapped stays under the finger; the others make way.
    std::vector<Vec2> at = Apart(centres, box, gapDp * dp, open);
    for (size_t i = 0; i < at.size(); ++i) at[i] = at[i] - lift[i];
    return at;
  };
  measure(wanted);
  std::vector<Vec2> at = apart();
  // Once more with the boxes where the buttons went (a little bigger or smaller there).
  measure(at);
  at = apart();
  measure(at);
  for (size_t i = 0; i < buttons.size(); ++i) {
    offsets_[static_cast<size_t>(index[i])] = at[i] - wanted[i];
    buttons[i]->SetLocalPosition(self->InverseTransformPoint(worldAt(i, at[i])));
    buttons[i]->SetLocalScale({scale[i], scale[i], scale[i]});
  }
}

}  // namespace bistrova
