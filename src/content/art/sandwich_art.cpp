// The hero sandwich of the loading screen and the start button, in a 256-unit square: a toast
// wedge showing its fillings on the cut face, with a flag pick.
#include <array>
#include <cmath>
#include <vector>

#include "content/art/art_kit.h"

namespace bistrova::art {

void DrawSandwich(Canvas& out) {
  Canvas l = out.Layer();
  const Color crust = Hex(0x8a4a14);
  const Vec2 a{30, 118}, b{168, 50}, c{226, 96};
  constexpr float kDepth = 92;
  auto band = [&](float t0, float t1) {
    const Vec2 d0{0, t0}, d1{0, t1}, wide{12, 12 * (c.y - a.y) / (c.x - a.x)};
    return Polygon({a - wide + d0, c + wide + d0, c + wide + d1, a - wide + d1});
  };
  const ShapePtr front = Grow(Polygon({a, c, c + Vec2{0, kDepth}, a + Vec2{0, kDepth}}), 6);
  const ShapePtr top = Grow(Polygon({a, b, c}), 6);
  l.Fill(Grow(Union({front, top}), 3), crust);
  // Cut face, top to bottom: bread, lettuce, tomato, cheese, ham, bread.
  const Paint bread = Paint::Linear({0, 100}, {0, 220}, Hex(0xfff6de), Hex(0xf6dfb0));
  l.Fill(front, bread);
  const std::array<std::pair<std::array<float, 2>, Paint>, 3> layers{{
      {{{36, 50}}, Paint::Linear({0, 120}, {0, 200}, Hex(0xff6a5a), Hex(0xd8261e))},
      {{{50, 62}}, Paint::Linear({0, 120}, {0, 200}, Hex(0xffe270), Hex(0xffb81a))},
      {{{62, 74}}, Paint::Linear({0, 120}, {0, 200}, Hex(0xffb3b8), Hex(0xf07a86))},
  }};
  for (const auto& [t, paint] : layers) l.Fill(Intersect(front, band(t[0], t[1])), paint);
  for (float t : {36.0f, 50.0f, 62.0f, 74.0f}) l.Fill(Intersect(front, band(t - 0.8f, t + 0.8f)), Hex(0x000000, 0.18f));
  std::vector<Vec2> wave;
  for (int i = 0; i <= 30; ++i) {
    const float u = static_cast<float>(i) / 30;
    const Vec2 p = a + (c - a) * u + Vec2{(u - 0.5f) * 16, 29};
    wave.push_back(p + Vec2{0, 3.5f * std::sin(u * kPi * 10)});
  }
  const ShapePtr lettuce = Polyline(wave, 7);
  Part(l, lettuce, Paint::Linear({0, 120}, {0, 180}, Hex(0x9be85a), Hex(0x4caa2a)), Hex(0x236a14), 2);
  l.Fill(Intersect(front, band(kDepth - 4, kDepth + 8)), Hex(0xd99a50));
  // Toast top with its golden crust.
  l.Fill(top, Hex(0xe0a050));
  const ShapePtr crumb = Grow(Polygon({a, b, c}), -4);
  l.Fill(crumb, Paint::Radial({140, 80}, 110, Hex(0xfff8e6), Hex(0xf7e2b4)));
  l.Fill(Subtract(crumb, Move(crumb, {3, 5})), Hex(0xc9863a, 0.35f), 3);
  const std::array<Vec2, 6> pores{{{110, 84}, {140, 70}, {168, 84}, {126, 98}, {188, 92}, {90, 104}}};
  for (Vec2 p : pores) l.Fill(Ellipse(p, 3, 1.6f, -20), Hex(0xe6c48a));
  // A flag pick through the middle.
  l.Fill(Capsule({138, 90}, {132, 14}, 2.6f), Hex(0x9a6a3a));
  const ShapePtr flag = Grow(Polygon({{133, 16}, {168, 26}, {134, 38}}), 2);
  Part(l, flag, Paint::Linear({134, 0}, {168, 0}, Hex(0xff6a6a), Hex(0xe0262e)), Hex(0x7a0c12), 2);
  l.Fill(Circle({132, 13}, 5), Hex(0xffd23f));
  Shine(l, crumb, Ellipse({96, 100}, 22, 5, -26), 0.5f);
  out.Shadow(l, {0, 8}, 8, Color(0.2f, 0.1f, 0.05f, 0.3f));
  out.Draw(l);
}

}  // namespace bistrova::art
