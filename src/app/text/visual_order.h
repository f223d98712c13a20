#pragma once
// Display order of one line: FriBidi reorders the line's codepoints, which are then grouped
// back into pieces of shaped runs, left to right.
#include <vector>

#include "app/text/line_breaker.h"
#include "app/text/shaper.h"

namespace bistrova::text {

struct VisualPiece {
  int run = 0;
  int first = 0, last = 0;  // codepoints [first, last] of the run shown in this piece
};

class VisualOrder {
 public:
  // Fills pieces (left to right) for the drawn part of line. Returns false when FriBidi failed
  // and the pieces are in logical order.
  bool Line(const ShapedParagraph& para, const LineSpan& line, std::vector<VisualPiece>& pieces);

 private:
  std::vector<FriBidiLevel> levels_;
  std::vector<FriBidiStrIndex> map_;
};

}  // namespace bistrova::text
