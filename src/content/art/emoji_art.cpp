// The settlement faces, one per stage score: 1 delighted, 4 happy, 5 so-so, 6 sad.
#include "content/art/art_kit.h"

namespace bistrova::art {

// Draws the parts shared by the moods first, then lets the switch add eyes and mouth over them.
// All of it goes on one layer, so the finished face casts a single shadow.
void DrawEmoji(Canvas& out, int mood) {
  Canvas l = out.Layer();
  const Vec2 c{64, 62};
  const ShapePtr face = Circle(c, 52);
  const Color ink = Hex(0x5a2a06);
  Part(l, face, Paint::Radial({50, 42}, 80, Hex(0xffe97a), Hex(0xffa81c)), Hex(0xc46c00), 3);
  Shade(l, face, Hex(0xe07800, 0.35f), {-6, -8}, 9);
  Shine(l, face, Ellipse({44, 30}, 16, 8, -25), 0.55f);
  const bool blush = mood == 1 || mood == 4;
  if (blush)
    for (float x : {32.0f, 96.0f}) l.Fill(Ellipse({x, 74}, 9, 5.5f), Hex(0xff6f6f, 0.5f), 3);

  switch (mood) {
    case 1:  // star eyes and a wide open grin
      for (float x : {44.0f, 84.0f}) {
        const ShapePtr star = Grow(Star({x, 50}, 13, 6, 5), 1.5f);
        Part(l, star, Paint::Linear({x, 38}, {x, 62}, Hex(0xff8a3d), Hex(0xe8380a)), ink, 1.8f);
        Shine(l, star, Circle({x - 3, 46}, 3), 0.7f);
      }
      {
        // The ellipse spans y 50 to 102 and the rectangle starts at 76, so the overlap is a
        // half-moon with a flat top.
        const ShapePtr mouth = Intersect(Ellipse({64, 76}, 30, 26), RoundRect({64, 92}, {40, 16}, 2));
        Part(l, mouth, Hex(0x7a1f10), ink, 2.5f);
        // Clipping to the mouth lets these two shapes be drawn larger than the opening without
        // spilling onto the face.
        l.Fill(Intersect(mouth, Circle({64, 108}, 16)), Hex(0xff6b6b));
        l.Fill(Intersect(mouth, RoundRect({64, 80}, {26, 4}, 2)), Hex(0xffffff));
      }
      break;
    case 4:  // happy
      for (float x : {44.0f, 84.0f}) {
        l.Fill(Ellipse({x, 52}, 7, 10), ink);
        l.Fill(Circle({x - 2, 48}, 2.6f), Hex(0xffffff));
      }
      // Angles grow clockwise because y points down, so 25 to 155 passes through the bottom of the
      // circle and curves as a smile.
      l.Fill(Arc({64, 68}, 24, 4, 25, 155), ink);
      break;
    case 5:  // so-so
      for (float x : {44.0f, 84.0f}) {
        l.Fill(Ellipse({x, 52}, 6.5f, 9), ink);
        l.Fill(Circle({x - 2, 49}, 2.2f), Hex(0xffffff));
      }
      l.Fill(Capsule({46, 86}, {82, 86}, 4), ink);
      for (float x : {44.0f, 84.0f}) l.Fill(Capsule({x - 9, 36}, {x + 9, 36}, 2.4f), ink);
      break;
    // Also catches a mood without a case of its own, so an unknown number gives this face.
    default: {  // sad, with a tear
      for (float x : {44.0f, 84.0f}) {
        l.Fill(Ellipse({x, 56}, 6.5f, 8.5f), ink);
        l.Fill(Circle({x - 2, 53}, 2.2f), Hex(0xffffff));
      }
      l.Fill(Capsule({32, 40}, {52, 34}, 2.4f), ink);
      l.Fill(Capsule({76, 34}, {96, 40}, 2.4f), ink);
      // Passes through 270, the top of the circle, which bends the mouth downwards at its ends.
      l.Fill(Arc({64, 106}, 22, 4, 235, 305), ink);
      const ShapePtr tear = SmoothUnion(Circle({36, 82}, 7), Polygon({{31, 80}, {36, 64}, {41, 80}}), 3);
      Part(l, tear, Paint::Linear({36, 64}, {36, 90}, Hex(0xb8ecff), Hex(0x3aa0f0)), Hex(0x1a5fa8), 1.8f);
      Shine(l, tear, Circle({34, 80}, 2.2f), 0.8f);
      break;
    }
  }
  Place(out, l, 3);
}

}  // namespace bistrova::art
