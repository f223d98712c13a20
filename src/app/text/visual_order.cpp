/*
 * Reorders a line's codepoints for display and groups them into pieces of shaped runs.
 */
#include "app/text/visual_order.h"

#include <algorithm>
#include <numeric>

namespace bistrova::text {

bool VisualOrder::Line(const ShapedParagraph& para, const LineSpan& line, std::vector<VisualPiece>& pieces) {
  pieces.clear();
  const int len = line.end - line.start;
  if (len <= 0 || para.runs.empty()) return true;
  // A copy, because FriBidi changes the levels it is given.
  levels_.assign(para.levels.begin() + line.start, para.levels.begin() + line.end);
  map_.resize(len);
  // Starts as paragraph indices, so the reordered map can index runOf directly.
  std::iota(map_.begin(), map_.end(), line.start);
  const bool ok = fribidi_reorder_line(0, para.types.data() + line.start, len, 0, para.direction, levels_.data(),
                                       nullptr, map_.data()) != 0;
  if (!ok) std::iota(map_.begin(), map_.end(), line.start);

  // Neighbours on screen that are neighbours in one run form one piece.
  for (int v = 0; v < len;) {
    const int run = para.runOf[map_[v]];
    int lo = map_[v], hi = map_[v];
    int w = v + 1;
    // Steps of +1 or -1 cover both directions: order 0 1 4 3 2 over runs 0 0 1 1 1 gives pieces
    // [0, 1] and [2, 4].
    while (w < len && para.runOf[map_[w]] == run && (map_[w] == map_[w - 1] + 1 || map_[w] == map_[w - 1] - 1)) {
      lo = std::min<int>(lo, map_[w]);
      hi = std::max<int>(hi, map_[w]);
      ++w;
    }
    pieces.push_back({run, lo, hi});
    v = w;
  }
  return ok;
}

}  // namespace bistrova::text
