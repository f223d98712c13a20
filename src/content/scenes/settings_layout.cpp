#include "content/scenes/settings_layout.h"

#include <algorithm>
#include <numeric>

#include "platform/engine.h"
#include "platform/localization.h"
#include "platform/screen_layout.h"
#include "platform/ui/canvas.h"

namespace bistrova::content {

namespace {

// How many canvas units a finger's 48 dp take on the screen now.
float FingerUnits(const GameObject& o) {
  const float unit = o.lossyScale().x;  // pixels per local unit
  if (!(unit > 0)) return 0;
  return 48.0f * screen_layout::PixelsPerDp(Screen::width(), Screen::height()) / unit;
}

bool WideCanvas(const GameObject& o) {
  const auto* scaler = o.GetComponentInParent<CanvasScaler>();
  return scaler && scaler->wide();
}

}  // namespace

void SettingsLayout::Add(GameObject* object, float height, bool pressable) {
  Row row;
  row.parts.push_back({object, 0.0f});
  row.height = height;
  row.pressable = pressable;
  Add(std::move(row));
}

void SettingsLayout::Apply() {
  GameObject* w = window.get();
  if (!w || rows_.empty()) return;
  const float finger = FingerUnits(*w);
  std::vector<float> heights;
  for (const Row& r : rows_) heights.push_back(r.pressable ? std::max(r.height, finger) + kGap : r.height);
  const float all = std::accumulate(heights.begin(), heights.end(), 0.0f);

  // Where the window may lie: the panel over the whole interface.
  const GameObject* panel = w->parent();
  const Vec2 room = panel && panel->isRect() ? panel->rectSize() : Vec2{1080, 1920};
  const bool fitsTall = all + kTop + kBottom <= room.y - 40;
  twoColumns_ = (WideCanvas(*w) || !fitsTall) && room.x >= 2 * kSideColumnWidth + 40;

  // Two columns: the split that leaves the shorter tallest column, a caption kept with its row.
  size_t split = rows_.size();
  if (twoColumns_) {
    float best = all, left = 0;
    for (size_t k = 1; k < rows_.size(); ++k) {
      left += heights[k - 1];
      if (rows_[k - 1].withNext) continue;
      const float tallest = std::max(left, all - left);
      if (tallest < best) best = tallest, split = k;
    }
  }
  float leftHeight = 0;
  for (size_t i = 0; i < split; ++i) leftHeight += heights[i];
  const float columns = twoColumns_ ? std::max(leftHeight, all - leftHeight) : all;
  const Vec2 size{twoColumns_ ? 2 * kSideColumnWidth : kColumnWidth, columns + kTop + kBottom};
  w->rect().sizeDelta = size;
  if (GameObject* r = ribbon.get()) r->SetLocalPosition({0, size.y / 2 - 20, 0});

  // Under a right-to-left language the first column is the right one.
  const Localization* loc = Localization::GetOrNull();
  const float first = twoColumns_ ? (loc && loc->isRightToLeft() ? 1.0f : -1.0f) * kSideColumnWidth / 2 : 0.0f;
  float y = size.y / 2 - kTop;
  float x = first;
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (i == split) y = size.y / 2 - kTop, x = -first;
    const float centre = y - heights[i] / 2;
    for (auto& [part, dx] : rows_[i].parts)
      if (GameObject* p = part.get()) p->SetLocalPosition({x + dx, centre, 0});
    y -= heights[i];
  }
}

}  // namespace bistrova::content
