// The 27 ingredient pictures, each in a 128-unit square with a little room for its shadow.
#include <array>
#include <cmath>
#include <functional>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "content/art/art_kit.h"

namespace bistrova::art {
namespace {

// The centre of the 128-unit square, and the default pivot for turning.
constexpr Vec2 kMid{64, 64};

// Rotates each point about the pivot. As y points down, positive degrees turn clockwise on the
// screen: {74, 64} by 90 has the offset {10, 0}, which becomes {0, 10}, so the point lands at {64,
// 74}, below the centre. The list is taken by value, so the caller's own points stay as they were.
std::vector<Vec2> Transformed(std::vector<Vec2> pts, float deg, Vec2 pivot = kMid) {
  const float r = deg * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
  for (Vec2& p : pts) {
    const Vec2 v = p - pivot;
    p = pivot + Vec2{v.x * cs - v.y * sn, v.x * sn + v.y * cs};
  }
  return pts;
}

// The one-point form, for gradient centres and small marks that must follow a shape turned by the
// same angle.
Vec2 Turned(Vec2 p, float deg, Vec2 pivot = kMid) { return Transformed({p}, deg, pivot)[0]; }

// Draws straight onto the given layer without a shadow of its own, so a leaf shares the shadow of
// the fruit it belongs to. The lengths are measured from the centre, and the outline and midrib
// colours are derived from the base colour.
void Leaf(Canvas& l, Vec2 c, float len, float wid, float deg, Color base) {
  const ShapePtr leaf = Ellipse(c, len, wid, deg);
  Part(l, leaf, Paint::Linear(c - Vec2{0, wid}, c + Vec2{0, wid}, Tint(base, 0.25f), base), Tint(base, -0.45f), 2.0f);
  const float r = deg * kDeg2Rad;
  // The midrib follows the leaf's long axis for 0.7 of its length each way, so it stops short of
  // the tips: a length of 15 gives 10.5 on either side of the centre.
  const Vec2 d{std::cos(r) * len * 0.7f, std::sin(r) * len * 0.7f};
  l.Fill(Capsule(c - d, c + d, 0.9f), Tint(base, -0.3f));
}

void Apple(Canvas& out) {
  Canvas l = out.Layer();
  // Two circles side by side give the shoulders and the ellipse fills the bottom. The smooth joins
  // round off the notches where they meet.
  const ShapePtr body =
      SmoothUnion(SmoothUnion(Circle({48, 70}, 32), Circle({80, 70}, 32), 10), Ellipse({64, 90}, 30, 22), 12);
  // The stalk comes before the body, which then covers its lower end. The thinner, lighter capsule
  // on top leaves the dark one showing as an edge.
  l.Fill(Capsule({64, 50}, {69, 24}, 4.5f), Hex(0x4a2a12));
  l.Fill(Capsule({64, 50}, {69, 25}, 2.6f), Hex(0x8a5a30));
  Part(l, body, Paint::Radial({50, 58}, 62, Hex(0xff6b5b), Hex(0xc8102e)), Hex(0x7c0a1c), 3);
  Shade(l, body, Hex(0x8e0a22, 0.45f), {-7, -8}, 8);
  // Clipped to the body so that the hollow around the stalk cannot darken the background above it.
  l.Fill(Intersect(body, Ellipse({64, 42}, 10, 5)), Hex(0x9e1224, 0.5f), 2);
  Shine(l, body, Ellipse({45, 62}, 7, 13, 20), 0.6f);
  Shine(l, body, Circle({52, 82}, 3), 0.4f);
  Leaf(l, {83, 31}, 15, 7.5f, -28, Hex(0x55c13b));
  Place(out, l);
}

void Avocado(Canvas& out) {
  Canvas l = out.Layer();
  // The fruit is laid out upright and turned by 28 degrees. The points used below for the gradient
  // and the pit are not shapes, so they go through Turned with the same 28; change both together.
  auto R = [](const ShapePtr& s) { return Rotate(s, 28, kMid); };
  const ShapePtr skin = R(SmoothUnion(Circle({64, 80}, 34), Circle({64, 38}, 21), 26));
  Part(l, skin, Paint::Linear({30, 20}, {100, 110}, Hex(0x3f8a2e), Hex(0x1f5a1d)), Hex(0x123a12), 3);
  // Shrinking the skin by 6 leaves an even green rim around the flesh.
  const ShapePtr flesh = Grow(skin, -6);
  l.Fill(flesh, Paint::Radial(Turned({64, 74}, 28), 52, Hex(0xf4f8b0), Hex(0x9fd356)));
  Shade(l, flesh, Hex(0x6fa83a, 0.35f), {-4, -5}, 6);
  // A circle looks the same at any angle, so only its centre has to turn: {64, 82} becomes about
  // {55.5, 79.9}.
  const Vec2 pc = Turned({64, 82}, 28);
  const ShapePtr pit = Circle(pc, 17);
  Part(l, pit, Paint::Radial(pc - Vec2{5, 6}, 24, Hex(0xc98545), Hex(0x7a4318)), Hex(0x4e2a0f), 2);
  Shine(l, pit, Ellipse(pc - Vec2{6, 7}, 5, 3.5f, -40), 0.6f);
  Place(out, l);
}

void Bacon(Canvas& out) {
  Canvas l = out.Layer();
  // Gives 25 points from x 14 to 114 along one and a half sine periods, shifted by off and then
  // turned so the right end rises. At i = 4 the phase is a quarter period, so an amplitude of 9
  // puts y at its peak, 64 + off + 9, before the turn.
  auto wave = [](float off, float amp) {
    std::vector<Vec2> pts;
    // Enough points for a smooth wave; each one costs time at every pixel near the strip.
    for (int i = 0; i <= 24; ++i) {
      const float x = 14 + 100.0f * static_cast<float>(i) / 24;
      pts.push_back({x, 64 + off + amp * std::sin((x - 14) / 100 * 2 * kPi * 1.5f)});
    }
    return Transformed(pts, -28);
  };
  const ShapePtr strip = Polyline(wave(0, 9), 17);
  Part(l, strip, Paint::Linear({30, 30}, {100, 100}, Hex(0xe2574c), Hex(0xb43428)), Hex(0x6e1c14), 2.5f);
  // The stripes reuse the strip's wave with another offset, so they run along with it, and the
  // intersection cuts off whatever would leave the meat.
  for (float off : {-7.0f, 7.5f})
    l.Fill(Intersect(strip, Polyline(wave(off, 9), off < 0 ? 3.5f : 2.5f)), Hex(0xffe3cc));
  l.Fill(Intersect(strip, Polyline(wave(-13, 9), 1.5f)), Hex(0xff9f8f, 0.8f));
  Shade(l, strip, Hex(0x7a1810, 0.35f), {-3, -4}, 4);
  Place(out, l);
}

void Banana(Canvas& out) {
  Canvas l = out.Layer();
  // Moves first and turns second; swapping the two would send the 12 units of shift in a slanted
  // direction.
  auto R = [](const ShapePtr& s) { return Rotate(Move(s, {0, 12}), -18, kMid); };
  // The crescent is one circle with another cut out of it. Before R is applied it is 22 thick in
  // the middle, from y 60 to 82, and the circles cross near {8.5, 18.75} and {119.5, 18.75}. The
  // dark end dots further down are placed by these crossings, so they must move if either circle
  // changes.
  const ShapePtr body = R(Subtract(Circle({64, 26}, 56), Circle({64, 2}, 58)));
  l.Fill(R(Capsule({118, 22}, {124, 12}, 4.5f)), Hex(0x5a3a14));
  Part(l, body, Paint::Linear({64, 40}, {64, 96}, Hex(0xfff07a), Hex(0xf2b417)), Hex(0x9a6608), 2.5f);
  // At x 64 this ring passes y 70, between the crescent's edges at 60 and 82, so it reads as a
  // ridge along the fruit.
  l.Fill(Intersect(body, R(Ring({64, 4}, 66, 1.6f))), Hex(0xd89a10, 0.8f));
  Shade(l, body, Hex(0xc07a06, 0.4f), {0, -6}, 5);
  Shine(l, body, R(Ellipse({50, 70}, 16, 3, 12)), 0.5f);
  for (float x : {9.0f, 119.0f}) l.Fill(R(Circle({x, 20}, 3.6f)), Hex(0x5a3a14));
  Place(out, l);
}

void Beef(Canvas& out) {
  Canvas l = out.Layer();
  const ShapePtr side = Ellipse({64, 78}, 52, 30);
  const ShapePtr top = Ellipse({64, 66}, 52, 30);
  // The union gives both faces one common outline. Its own fill is then covered by the side and
  // the top, which together make up the same area.
  Part(l, Union({side, top}), Hex(0x4c2412), Hex(0x2a1208), 3);
  // The two ellipses are equal and 12 apart in y, so what remains of the lower one is a band up to
  // 12 high along the front.
  l.Fill(Subtract(side, top), Paint::Linear({64, 70}, {64, 108}, Hex(0x6b3218), Hex(0x40190a)));
  l.Fill(top, Paint::Radial({52, 56}, 60, Hex(0xa5603a), Hex(0x6d3519)));
  // Offsets from the centre: -24 gives a bar slanting from x 26 to x 50. Shrinking the top by 5
  // before clipping keeps the bars away from the edge of the patty.
  for (float x : {-24.0f, 0.0f, 24.0f})
    l.Fill(Intersect(Grow(top, -5), Capsule({64 + x - 14, 50}, {64 + x + 10, 84}, 3.5f)), Hex(0x3c1a0a, 0.85f));
  const std::array<Vec2, 7> specks{{{40, 60}, {58, 50}, {84, 58}, {72, 76}, {46, 76}, {92, 70}, {66, 62}}};
  for (Vec2 p : specks) l.Fill(Circle(p, 2.2f), Hex(0xc98a62, 0.8f));
  Shine(l, top, Ellipse({46, 52}, 14, 5, -10), 0.35f);
  Place(out, l);
}

void Blueberry(Canvas& out) {
  Canvas l = out.Layer();
  Leaf(l, {50, 30}, 13, 6, -150, Hex(0x4cae3a));
  Leaf(l, {76, 28}, 13, 6, -30, Hex(0x4cae3a));
  // The upper berry comes first so that the two lower ones overlap it. The details in the loop are
  // fractions of the radius r, so a berry can be resized here without touching them.
  const std::array<std::pair<Vec2, float>, 3> berries{{{{64, 50}, 23}, {{41, 80}, 25}, {{86, 80}, 25}}};
  for (auto [c, r] : berries) {
    const ShapePtr b = Circle(c, r);
    Part(l, b, Paint::Radial(c - Vec2{r * 0.35f, r * 0.4f}, r * 1.5f, Hex(0x7d8cf0), Hex(0x2a3590)), Hex(0x161d5c),
         2.5f);
    const Vec2 cc = c + Vec2{r * 0.1f, -r * 0.15f};
    l.Fill(Star(cc, r * 0.32f, r * 0.14f, 5), Hex(0x1b2260));
    l.Fill(Circle(cc, r * 0.1f), Hex(0x3a4aa8));
    Shine(l, b, Ellipse(c - Vec2{r * 0.45f, r * 0.45f}, r * 0.22f, r * 0.14f, -40), 0.7f);
  }
  Place(out, l);
}

// A round head with two outer leaves wrapped around its lower half.
void CabbageLike(Canvas& out, Color base, Color vein, Color line) {
  // The head goes first, then the left leaf, then the right one, each covering part of what lies
  // below. The colours alone tell the callers' vegetables apart.
  Canvas l = out.Layer();
  const ShapePtr head = Circle({64, 58}, 40);
  Part(l, head, Paint::Radial({52, 42}, 60, Tint(base, 0.5f), Tint(base, 0.05f)), line, 3);
  // Each entry is an arc's centre, radius, start and end angle. The ranges lie around 270 degrees,
  // the top of the circle, so the creases arch upwards: the first one peaks at y 96 - 52 = 44. The
  // leaves drawn next hide their lower parts.
  for (auto [c, r, a0, a1] : std::array<std::tuple<Vec2, float, float, float>, 3>{
           {{{64, 96}, 52, 235, 305}, {{40, 70}, 30, 250, 330}, {{88, 70}, 30, 210, 290}}})
    l.Fill(Intersect(Grow(head, -3), Arc(c, r, 1.6f, a0, a1)), WithAlpha(Tint(base, -0.35f), 0.7f));
  Shine(l, head, Ellipse({48, 36}, 12, 6, -30), 0.55f);
  // The sign mirrors the leaf: offsets in x and the tilt are multiplied by it, while the circle at
  // {64, 104} is common to both sides and joins the leaves at the stem.
  for (float side : {-1.0f, 1.0f}) {
    const Vec2 c{64 + side * 24, 82};
    const ShapePtr leaf = SmoothUnion(Ellipse(c, 30, 38, side * 28), Circle({64, 104}, 16), 10);
    Part(l, leaf, Paint::Linear({64, 50}, {64, 122}, Tint(base, 0.15f), Tint(base, -0.3f)), line, 3);
    // Midrib from the stem up the leaf, with side veins.
    const Vec2 stem{64, 112}, tip = c + Vec2{side * 14, -30};
    const ShapePtr rib =
        Intersect(Grow(leaf, -3), Polyline(Path(stem).QuadTo(c + Vec2{side * 4, 0}, tip).points(), 1.6f));
    l.Fill(rib, vein);
    // Each t is a fraction of the way from stem to tip. The veins rise more steeply towards the
    // tip, because their y offset is 4 - 10 * t: 0.5 down at t 0.35 and 4 up at t 0.8.
    for (float t : {0.35f, 0.6f, 0.8f}) {
      const Vec2 p = stem + (tip - stem) * t + Vec2{side * 2, 0};
      l.Fill(Intersect(Grow(leaf, -4), Capsule(p, p + Vec2{side * 16, 4 - 10 * t}, 1.1f)), vein);
    }
  }
  Place(out, l);
}

void Cabbage(Canvas& out) { CabbageLike(out, Hex(0x8fd64e), Hex(0xe9ffc8, 0.9f), Hex(0x2f7a1f)); }
void PurpleCabbage(Canvas& out) { CabbageLike(out, Hex(0xa14fc4), Hex(0xf2d8ff, 0.9f), Hex(0x4a1466)); }

void Carrot(Canvas& out) {
  Canvas l = out.Layer();
  constexpr float kTurn = 38;
  // The carrot is laid out upright with its point down and turned at the end. Gradient points need
  // Turned with the same angle, as a paint does not pass through here.
  auto R = [](const ShapePtr& s) { return Rotate(s, kTurn, kMid); };
  // Three leaves fan out from the crown, with -90 pointing straight up. The same angle sets both
  // the direction from the base and the leaf's own tilt. With the centre 12 away and a half length
  // of 13, each leaf starts just behind its base point, and the body drawn later covers that end.
  for (auto [x, deg] : std::array<std::pair<float, float>, 3>{{{55, -120}, {64, -90}, {73, -60}}}) {
    const float r = deg * kDeg2Rad;
    const Vec2 base{x, 26};
    l.Fill(R(Ellipse(base + Vec2{std::cos(r), std::sin(r)} * 12, 13, 5.5f, deg)), Hex(0x2f7d24));
    l.Fill(R(Ellipse(base + Vec2{std::cos(r), std::sin(r)} * 12, 11, 3.8f, deg)), Hex(0x5cc44a));
  }
  // Tapers from 36 wide at the crown to 4 at the point. Growing by 5 then adds that much on each
  // side, making the crown about 46 wide.
  const ShapePtr body = R(Grow(Polygon(Path({46, 30})
                                           .LineTo({82, 30})
                                           .QuadTo({82, 70}, {66, 114})
                                           .LineTo({62, 114})
                                           .QuadTo({46, 70}, {46, 30})
                                           .points()),
                               5));
  Part(l, body, Paint::Linear(Turned({40, 60}, kTurn), Turned({88, 60}, kTurn), Hex(0xffb347), Hex(0xe8621a)),
       Hex(0x9a3a08), 2.5f);
  // Each crease is a y and a range of x on the upright carrot, turned along with the body and
  // clipped to it.
  for (auto [y, x0, x1] : std::array<std::array<float, 3>, 4>{{{46, 44, 56}, {62, 70, 84}, {78, 50, 60}, {94, 64, 72}}})
    l.Fill(Intersect(body, R(Capsule({x0, y}, {x1, y}, 1.5f))), Hex(0xc4500e, 0.85f));
  Shine(l, body, R(Ellipse({54, 56}, 3.5f, 18)), 0.45f);
  Place(out, l);
}

void Cheese(Canvas& out) {
  Canvas l = out.Layer();
  const Vec2 a{16, 62}, b{98, 30}, c{112, 52}, d{112, 98}, e{16, 98};
  // The front and the top share the edge from a to c. Both are grown by 3 and therefore overlap
  // there, which is why the front is painted without the area of the top face.
  const ShapePtr front = Grow(Polygon({a, c, d, e}), 3);
  const ShapePtr topFace = Grow(Polygon({a, b, c}), 3);
  Part(l, Union({front, topFace}), Hex(0xffd24a), Hex(0xb4720a), 3);
  l.Fill(topFace, Paint::Linear({40, 40}, {100, 60}, Hex(0xfff0a0), Hex(0xffdc60)));
  l.Fill(Intersect(front, Subtract(front, topFace)), Paint::Linear({64, 60}, {64, 100}, Hex(0xffcf3a), Hex(0xf5a623)));
  // Draws the shared edge over the seam between the two faces.
  l.Fill(Intersect(Grow(front, 0.5f), Capsule(a, c, 1.2f)), Hex(0xd99414, 0.8f));
  const std::array<std::pair<Vec2, float>, 5> holes{
      {{{40, 80}, 8}, {{70, 88}, 5.5f}, {{92, 74}, 7}, {{58, 68}, 3.5f}, {{104, 92}, 4}}};
  // Clipping to the front shrunk by 1 keeps a hole inside the face, even if one is moved close to
  // the edge.
  for (auto [p, r] : holes) {
    const ShapePtr h = Intersect(Circle(p, r), Grow(front, -1));
    l.Fill(h, Hex(0xd9900f));
    // The copy moves down and right, so the dark crescent is left at the upper left. This is the
    // reverse of Shade's default and makes the hole look sunken instead of raised.
    l.Fill(Subtract(h, Move(Circle(p, r), {1.5f, 2.5f})), Hex(0x9e5e05, 0.8f), 0.8f);
  }
  // Holes in the top face are flattened to suit its slant: a radius of 5 becomes 6.5 by 3.
  for (auto [p, r] : std::array<std::pair<Vec2, float>, 2>{{{{62, 50}, 5}, {{88, 44}, 3.5f}}})
    l.Fill(Ellipse(p, r * 1.3f, r * 0.6f, -20), Hex(0xe8b02a));
  Place(out, l);
}

void Chicken(Canvas& out) {
  Canvas l = out.Layer();
  // The shaft and both knobs are joined first, so no outline runs between them. The meat is drawn
  // later and hides the shaft's upper end.
  const ShapePtr bone = Union({Capsule({66, 70}, {98, 100}, 7), Circle({96, 108}, 8.5f), Circle({106, 96}, 8.5f)});
  Part(l, bone, Paint::Linear({80, 80}, {108, 108}, Hex(0xfffaf0), Hex(0xe8d9b8)), Hex(0x9c8560), 2.5f);
  const ShapePtr meat = SmoothUnion(Ellipse({52, 54}, 38, 31, 40), Ellipse({72, 76}, 14, 10, 40), 14);
  Part(l, meat, Paint::Radial({44, 42}, 64, Hex(0xf6b25a), Hex(0xb85a1a)), Hex(0x6e300c), 3);
  Shade(l, meat, Hex(0x8a3e0c, 0.4f), {-6, -7}, 7);
  for (auto [p, deg] : std::array<std::pair<Vec2, float>, 3>{{{{40, 58}, 40}, {{58, 44}, 40}, {{60, 66}, 40}}})
    l.Fill(Ellipse(p, 6, 2, deg), Hex(0xa8511a, 0.6f));
  Shine(l, meat, Ellipse({38, 38}, 12, 6, -40), 0.5f);
  Place(out, l);
}

// Paints onto the caller's layer and leaves the shadow to the caller, so slices can overlap in
// call order and still cast one shadow. The rings are inset by 3 and 6 units whatever the size, so
// r must be well above 6.
void CucumberSlice(Canvas& l, Vec2 c, float r) {
  const ShapePtr s = Circle(c, r);
  Part(l, s, Hex(0x3d8b2c), Hex(0x1d4f16), 2.5f);
  l.Fill(Circle(c, r - 3), Hex(0x9ad66a));
  l.Fill(Circle(c, r - 6), Paint::Radial(c, r, Hex(0xeefcd4), Hex(0xb6e68a)));
  // Seven seeds stand evenly around the centre at 0.42 of the radius, each turned by its own angle
  // so that its long side points outwards. For r = 28 that is 11.8 from the centre.
  for (int i = 0; i < 7; ++i) {
    const float a = static_cast<float>(i) / 7 * 360;
    const float ar = a * kDeg2Rad;
    l.Fill(Ellipse(c + Vec2{std::cos(ar), std::sin(ar)} * (r * 0.42f), r * 0.13f, r * 0.07f, a), Hex(0xfdfff2));
  }
  Shine(l, s, Ellipse(c - Vec2{r * 0.4f, r * 0.45f}, r * 0.3f, r * 0.12f, -40), 0.5f);
}

void Cucumber(Canvas& out) {
  Canvas l = out.Layer();
  CucumberSlice(l, {76, 44}, 27);
  CucumberSlice(l, {44, 68}, 28);
  CucumberSlice(l, {80, 88}, 28);
  Place(out, l);
}

void Egg(Canvas& out) {
  Canvas l = out.Layer();
  ShapePtr white = Ellipse({64, 66}, 44, 36, -10);
  // Each round wraps the shape built so far in another smooth join, so the blobs melt into one
  // uneven edge instead of showing as separate circles.
  for (auto [p, r] :
       std::array<std::pair<Vec2, float>, 4>{{{{30, 52}, 20}, {{96, 80}, 22}, {{78, 36}, 18}, {{44, 92}, 18}}})
    white = SmoothUnion(white, Circle(p, r), 14);
  Part(l, white, Paint::Linear({64, 24}, {64, 110}, Hex(0xffffff), Hex(0xeef0f6)), Hex(0xb7bccb), 2.5f);
  Shade(l, white, Hex(0xc4cad8, 0.6f), {-5, -6}, 6);
  const ShapePtr yolk = Circle({60, 62}, 20);
  // A soft, slightly larger disc set a little down and right of the yolk. It has to be drawn
  // before the yolk, which leaves just its edge visible as a shadow.
  l.Fill(Circle({61, 65}, 21.5f), Hex(0xdcc9a0, 0.6f), 2);
  Part(l, yolk, Paint::Radial({54, 54}, 30, Hex(0xffd84a), Hex(0xff9a00)), Hex(0xd07000), 1.5f);
  Shine(l, yolk, Ellipse({52, 54}, 7, 4.5f, -35), 0.75f);
  Place(out, l, 3);
}

void Fish(Canvas& out) {
  Canvas l = out.Layer();
  // The fish looks to the left. The tail and the top fin are drawn before the body so that it
  // covers their roots.
  const ShapePtr tail = Grow(Polygon({{90, 64}, {118, 40}, {114, 64}, {118, 88}}), 3);
  const ShapePtr top = Grow(Polygon({{40, 42}, {62, 28}, {78, 42}}), 3);
  const ShapePtr body = Ellipse({56, 64}, 42, 27);
  const Color fin = Hex(0xff9f43), finLine = Hex(0xa8500e);
  Part(l, Union({tail, top}), Paint::Linear({64, 28}, {118, 88}, Hex(0xffc16a), fin), finLine, 2.5f);
  Part(l, body, Paint::Linear({56, 38}, {56, 92}, Hex(0x7fd3f7), Hex(0x2878b8)), Hex(0x153f6a), 3);
  l.Fill(Intersect(body, Ellipse({52, 84}, 40, 14)), Hex(0xe9f7ff, 0.85f), 2);
  // Each arc's centre lies 18 to the left of x and its radius is 18, so x is where the arc bulges
  // furthest towards the tail.
  for (float x : {70.0f, 82.0f})
    l.Fill(Intersect(Grow(body, -3), Arc({x - 18, 64}, 18, 1.4f, -40, 40)), Hex(0x1e5f96, 0.6f));
  l.Fill(Arc({22, 64}, 22, 1.8f, -50, 50), Hex(0x153f6a, 0.8f));
  l.Fill(Grow(Polygon({{58, 70}, {72, 78}, {58, 82}}), 1.5f), Hex(0xff9f43));
  l.Fill(Circle({30, 58}, 6.5f), Hex(0xffffff));
  l.Fill(Circle({29, 58}, 3.8f), Hex(0x102030));
  l.Fill(Circle({28, 56.5f}, 1.3f), Hex(0xffffff));
  Shine(l, body, Ellipse({48, 46}, 16, 4, -5), 0.5f);
  Place(out, l);
}

void GreenPepper(Canvas& out) {
  Canvas l = out.Layer();
  // The lobes are joined step by step under one outline. The order and the blend widths shape the
  // result, since each join works on the outcome of the one before.
  ShapePtr body = SmoothUnion(Circle({44, 76}, 27), Circle({84, 76}, 27), 14);
  body = SmoothUnion(body, Circle({64, 84}, 28), 10);
  body = SmoothUnion(body, Ellipse({64, 56}, 38, 28), 14);
  Part(l, body, Paint::Radial({52, 54}, 72, Hex(0x5fd14a), Hex(0x15761f)), Hex(0x0d4a14), 3);
  // The grooves spread slightly towards the bottom: the one at x 52 ends at 50, the one at 76 ends
  // at 78.
  for (float x : {52.0f, 76.0f})
    l.Fill(Intersect(Grow(body, -4), Capsule({x, 62}, {x + (x < 64 ? -2.0f : 2.0f), 104}, 2.2f)), Hex(0x16701f, 0.7f),
           2);
  Shade(l, body, Hex(0x0c4e12, 0.45f), {-6, -7}, 7);
  Shine(l, body, Ellipse({40, 62}, 5, 15, 10), 0.55f);
  Shine(l, body, Ellipse({86, 68}, 3, 9, -10), 0.35f);
  // Unlike the apple's stalk, the cap and stem come after the body, because they sit on top of it.
  const ShapePtr cap = Ellipse({64, 34}, 16, 7);
  Part(l, cap, Hex(0x3a8c2a), Hex(0x1c4d14), 2);
  Part(l, Capsule({64, 32}, {70, 14}, 4), Paint::Linear({64, 14}, {64, 32}, Hex(0x7ab648), Hex(0x3d7a26)),
       Hex(0x1c4d14), 2);
  Place(out, l);
}

// One closed outline that starts and ends at the tip. The left half mirrors the right about x 64,
// so a control point changed on one side needs 128 - x on the other: 106 pairs with 22, and 88
// with 40.
ShapePtr Teardrop() {
  return Polygon(Path({64, 16})
                     .CubicTo({72, 34}, {106, 48}, {106, 78})
                     .CubicTo({106, 102}, {88, 116}, {64, 116})
                     .CubicTo({40, 116}, {22, 102}, {22, 78})
                     .CubicTo({22, 48}, {56, 34}, {64, 16})
                     .points());
}

void Onion(Canvas& out) {
  Canvas l = out.Layer();
  const ShapePtr bulb = Teardrop();
  l.Fill(Capsule({64, 18}, {66, 8}, 3), Hex(0x6b2a5e));
  Part(l, bulb, Paint::Radial({50, 60}, 70, Hex(0xc45fb6), Hex(0x7a2a72)), Hex(0x4a1244), 3);
  // Scaling about a point below the middle makes the rim uneven: the cut runs from about y 27.5 to
  // 109.5 inside a bulb from 16 to 116, leaving more skin at the tip than at the base.
  const ShapePtr cut = Scale(bulb, 0.82f, {64, 80});
  l.Fill(cut, Paint::Radial({64, 84}, 40, Hex(0xfff4fb), Hex(0xf2cfe9)));
  // The rings are smaller copies of the whole bulb, so they keep its pointed shape. The outline is
  // taken after the scaling, which gives all of them the same line width.
  for (float s : {0.66f, 0.5f, 0.34f, 0.18f}) l.Fill(Outline(Scale(bulb, s, {64, 86}), 1.4f), Hex(0xc070b2, 0.9f));
  l.Fill(Outline(cut, 1.8f), Hex(0xa24a96));
  Shine(l, bulb, Ellipse({40, 62}, 4, 10, 20), 0.4f);
  Place(out, l);
}

// The radii and the tilt shape the potato, while the marks stand at fixed points turned by the
// same tilt. The marks are not clipped to the body, so new radii must still leave room for them.
void PotatoLike(Canvas& out, Color base, Color line, Color eye, float deg, float rx, float ry) {
  Canvas l = out.Layer();
  const ShapePtr body =
      SmoothUnion(Ellipse({60, 66}, rx, ry, deg), Circle(Turned({64 + rx * 0.45f, 62}, deg), ry * 0.8f), 16);
  Part(l, body, Paint::Radial({48, 52}, rx * 1.6f, Tint(base, 0.3f), Tint(base, -0.25f)), line, 3);
  Shade(l, body, WithAlpha(line, 0.35f), {-6, -7}, 7);
  const std::array<Vec2, 5> eyes{{{40, 60}, {62, 48}, {80, 72}, {56, 80}, {90, 56}}};
  for (Vec2 p : eyes) {
    const Vec2 q = Turned(p, deg);
    l.Fill(Arc(q, 3.2f, 1.1f, 200, 340), eye);
    l.Fill(Circle(q + Vec2{0.5f, 1.2f}, 1.1f), WithAlpha(eye, 0.6f));
  }
  for (Vec2 p : std::array<Vec2, 4>{{{48, 72}, {72, 60}, {68, 84}, {36, 70}}})
    l.Fill(Circle(Turned(p, deg), 1.3f), WithAlpha(Tint(base, -0.35f), 0.7f));
  Shine(l, body, Ellipse(Turned({44, 52}, deg), 12, 5, deg - 20), 0.4f);
  Place(out, l);
}

void Potato(Canvas& out) { PotatoLike(out, Hex(0xd9a45e), Hex(0x6e4216), Hex(0x7d4d1e), -15, 46, 32); }
void PurplePotato(Canvas& out) { PotatoLike(out, Hex(0x6e3b8c), Hex(0x2c0f3e), Hex(0x2c0f3e), 20, 48, 27); }

// Shapes 0 to 3 have their own cases and the tube is 4. Sauce chooses the outline and the mark in
// two switches but also compares with 4 directly, so a new number needs care in all of these
// places: 5 would get the tube's outline with a round label and the upright bottles' shift.
struct SauceLook {
  Color color;
  Color line;
  int shape;  // bottle outline and label mark differ per sauce
};

void Sauce(Canvas& out, const SauceLook& s) {
  Canvas l = out.Layer();
  const Color light = Tint(s.color, 0.35f), dark = Tint(s.color, -0.25f);
  ShapePtr body, cap, nozzle;
  Vec2 label{64, 80};
  // Each case has to set body, cap and nozzle, since all three are used right after the switch.
  // The label keeps its starting point unless a case moves it.
  switch (s.shape) {
    case 0:  // classic tapered squeeze bottle
      body = SmoothUnion(RoundRect({64, 80}, {25, 34}, 12), RoundRect({64, 46}, {17, 8}, 5), 10);
      cap = RoundRect({64, 36}, {15, 6}, 3);
      nozzle = Polygon({{58, 32}, {70, 32}, {66, 12}, {62, 12}});
      break;
    case 1:  // tall slim bottle
      body = RoundRect({64, 76}, {19, 38}, 10);
      cap = RoundRect({64, 34}, {15, 6}, 3);
      nozzle = Polygon({{59, 30}, {69, 30}, {65.5f, 10}, {62.5f, 10}});
      break;
    case 2:  // round soft bottle
      body = SmoothUnion(Ellipse({64, 82}, 30, 30), RoundRect({64, 48}, {14, 8}, 4), 12);
      cap = RoundRect({64, 40}, {16, 6}, 3);
      nozzle = Polygon({{58, 36}, {70, 36}, {66, 18}, {62, 18}});
      label = {64, 84};
      break;
    case 3:  // square-shouldered jug
      body = RoundRect({64, 76}, {30, 36}, 8);
      cap = RoundRect({64, 34}, {12, 6}, 3);
      nozzle = Polygon({{59, 30}, {69, 30}, {65.5f, 14}, {62.5f, 14}});
      break;
    default: {  // a tube, lying on its side
      body = Polygon({{22, 60}, {94, 46}, {94, 94}, {22, 80}});
      body = Grow(body, 5);
      cap = RoundRect({106, 70}, {8, 15}, 4);
      nozzle = RoundRect({94, 70}, {4, 10}, 2);
      label = {56, 70};
      break;
    }
  }
  // The bottle stands a little aside so the swirl of sauce fits next to it.
  const Vec2 sh = s.shape == 4 ? Vec2{-4, -10} : Vec2{-12, 0};
  const ShapePtr bottle = Move(body, sh);
  nozzle = Move(nozzle, sh);
  cap = Move(cap, sh);
  label = label + sh;
  // Drawn from the nozzle inwards, so that the cap covers the nozzle's base and the bottle covers
  // the cap's.
  Part(l, nozzle, Paint::Linear(Vec2{60, 0} + sh, Vec2{70, 0} + sh, Hex(0xffffff), Hex(0xd7dbe6)), Hex(0x7a8196), 2);
  Part(l, cap, Paint::Linear(Vec2{50, 0} + sh, Vec2{78, 0} + sh, Hex(0xffffff), Hex(0xc9cfdc)), Hex(0x7a8196), 2);
  Part(l, bottle, Paint::Linear(Vec2{30, 0} + sh, Vec2{98, 0} + sh, light, dark), s.line, 3);
  Shade(l, bottle, WithAlpha(Tint(s.line, 0.1f), 0.35f), {-6, 0}, 6);
  // Label and its mark.
  const ShapePtr tag = s.shape == 4 ? RoundRect(label, {20, 14}, 6) : Circle(label, 15);
  l.Fill(tag, Hex(0xfffaf0, 0.95f));
  l.Fill(Outline(tag, 1.2f), WithAlpha(s.line, 0.5f));
  ShapePtr mark;
  switch (s.shape) {
    case 0:  // a tomato
      mark = Union({Circle(label + Vec2{0, 1.5f}, 8), Star(label + Vec2{0, -6}, 5, 2, 5)});
      break;
    case 1:  // a mustard seed triangle
      mark = Grow(Star(label, 9, 4.5f, 3), 1.5f);
      break;
    case 2:  // a drop
      mark = SmoothUnion(Circle(label + Vec2{0, 3}, 7),
                         Polygon({{label.x - 3, label.y - 2}, {label.x, label.y - 11}, {label.x + 3, label.y - 2}}), 3);
      break;
    case 3:  // a flame
      mark = SmoothUnion(Circle(label + Vec2{0, 4}, 7),
                         Polygon({{label.x - 6, label.y + 1}, {label.x + 2, label.y - 12}, {label.x + 6, label.y + 1}}),
                         4);
      break;
    default:  // a leaf
      mark = Ellipse(label, 12, 6, -25);
      break;
  }
  // The mark normally takes the sauce's darker shade. Shape 2 belongs to a pale cream sauce, whose
  // darker shade is a dull beige, so its drop has a fixed yellow.
  l.Fill(mark, s.shape == 2 ? Hex(0xf2c14e) : dark);
  Shine(l, bottle, s.shape == 4 ? Ellipse(Vec2{56, 52} + sh, 26, 3.5f, -11) : Ellipse(Vec2{48, 72} + sh, 4, 20), 0.5f);
  // A drop of the sauce falling into a little puddle beside the bottle.
  const Vec2 p = s.shape == 4 ? Vec2{98, 108} : Vec2{98, 110};
  // The puddle's position p also anchors the drop and the gradient of both, so moving p moves the
  // whole group.
  const ShapePtr puddle = SmoothUnion(Ellipse(p, 17, 6.5f), Circle(p + Vec2{-7, -3}, 5), 4);
  const Vec2 dp = p + Vec2{5, -22};
  const ShapePtr drop =
      SmoothUnion(Circle(dp, 5.5f), Polygon({dp + Vec2{-3.5f, -2}, dp + Vec2{0, -12}, dp + Vec2{3.5f, -2}}), 2.5f);
  for (const ShapePtr& blob : {puddle, drop}) {
    Part(l, blob, Paint::Linear(p - Vec2{0, 8}, p + Vec2{0, 6}, light, s.color), s.line, 2);
    // The highlight is placed and sized by the blob's bounding box, so the same code suits the
    // wide puddle and the narrow drop. In a box 40 wide it sits 14 from the left with a half width
    // of 6.
    const Box bb = blob->Bounds();
    l.Fill(Intersect(blob, Ellipse({bb.x0 + (bb.x1 - bb.x0) * 0.35f, bb.y0 + (bb.y1 - bb.y0) * 0.35f},
                                   (bb.x1 - bb.x0) * 0.15f, (bb.y1 - bb.y0) * 0.12f)),
           Hex(0xffffff, 0.7f), 1);
  }
  Place(out, l);
}

void Sausage(Canvas& out) {
  Canvas l = out.Layer();
  const Vec2 a{26, 94}, b{102, 36};
  for (Vec2 e : {a + Vec2{-8, 6}, b + Vec2{8, -6}}) l.Fill(Circle(e, 4.5f), Hex(0x7a2a12));
  const ShapePtr body = Capsule(a, b, 18);
  Part(l, body, Paint::Linear({44, 44}, {84, 84}, Hex(0xe57a4e), Hex(0xa3361c)), Hex(0x5e1a0a), 3);
  // Each t is a place along the axis from a to b. The cut's direction {18, 24} is almost at right
  // angles to the axis {76, -58}, so the marks run across the sausage; if the ends move, the cut
  // should turn with them. At t 0.5 the middle is {64, 65}.
  for (float t : {0.3f, 0.5f, 0.7f}) {
    const Vec2 p = a + (b - a) * t;
    l.Fill(Intersect(Grow(body, -3), Capsule(p + Vec2{-9, -12}, p + Vec2{9, 12}, 2.2f)), Hex(0x5e1a0a, 0.7f));
  }
  Shine(l, body, Capsule({36, 74}, {88, 34}, 4), 0.5f);
  Place(out, l);
}

void Shrimp(Canvas& out) {
  Canvas l = out.Layer();
  const Vec2 c{62, 62};
  std::vector<ShapePtr> segs;
  // Seven circles follow an arc of radius 30 from -150 to 100 degrees, shrinking from 20 at the
  // head to 9 at the tail. At i = 3 the angle is -25 and the radius 14.5.
  for (int i = 0; i < 7; ++i) {
    const float t = static_cast<float>(i) / 6;
    const float a = (-150 + t * 250) * kDeg2Rad;
    segs.push_back(Circle(c + Vec2{std::cos(a), std::sin(a)} * 30, 20 - 11 * t));
  }
  ShapePtr body = segs[0];
  // The blend does more than smooth the outline: the last two circles have radii of about 10.8 and
  // 9 but centres about 21.3 apart, so they do not touch by themselves.
  for (size_t i = 1; i < segs.size(); ++i) body = SmoothUnion(body, segs[i], 6);
  // Tail fan at the thin end.
  const float ta = 100 * kDeg2Rad;
  const Vec2 tp = c + Vec2{std::cos(ta), std::sin(ta)} * 30;
  const ShapePtr tail = Union({Ellipse(tp + Vec2{-10, 6}, 11, 6, 30), Ellipse(tp + Vec2{-12, -4}, 11, 6, -20)});
  Part(l, tail, Paint::Linear(tp, tp - Vec2{20, 0}, Hex(0xff8a5c), Hex(0xe0452a)), Hex(0x8e2412), 2);
  l.Fill(Polyline({{34, 36}, {30, 20}, {42, 8}}, 1.3f), Hex(0xb8341c));
  l.Fill(Polyline({{40, 34}, {46, 18}, {62, 10}}, 1.3f), Hex(0xb8341c));
  Part(l, body, Paint::Radial({48, 44}, 70, Hex(0xffb08a), Hex(0xf0603c)), Hex(0x8e2412), 3);
  // The lines between the segments. Circles are about 41.7 degrees apart, so going back 20 lands
  // roughly midway: i = 1 gives -128.3, between -150 and -108.3. The lines reach from 14 to 46 out
  // from the centre, more than the body's width, and are cut to it.
  for (int i = 1; i < 6; ++i) {
    const float a = (-150 + static_cast<float>(i) / 6 * 250 - 20) * kDeg2Rad;
    const Vec2 n{std::cos(a), std::sin(a)};
    l.Fill(Intersect(Grow(body, -2), Capsule(c + n * 14, c + n * 46, 1.6f)), Hex(0xfff0e6, 0.85f));
  }
  // The angle of the first circle, which places the eye on the head; it has to follow any change
  // of the starting angle.
  const float ha = -150 * kDeg2Rad;
  const Vec2 head = c + Vec2{std::cos(ha), std::sin(ha)} * 30;
  l.Fill(Circle(head + Vec2{2, -3}, 3.6f), Hex(0x1a1010));
  l.Fill(Circle(head + Vec2{1, -4}, 1.2f), Hex(0xffffff));
  Shine(l, body, Arc(c, 38, 3, 200, 260), 0.5f);
  Place(out, l);
}

void Strawberry(Canvas& out) {
  Canvas l = out.Layer();
  const ShapePtr berry = Polygon(Path({64, 116})
                                     .CubicTo({40, 104}, {18, 76}, {22, 54})
                                     .CubicTo({26, 34}, {46, 32}, {64, 36})
                                     .CubicTo({82, 32}, {102, 34}, {106, 54})
                                     .CubicTo({110, 76}, {88, 104}, {64, 116})
                                     .points());
  Part(l, berry, Paint::Radial({50, 52}, 72, Hex(0xff5f7a), Hex(0xd0143c)), Hex(0x7a0818), 3);
  Shade(l, berry, Hex(0x8a0a1e, 0.4f), {-6, -7}, 7);
  // Rows lie 13 apart and narrow by 6 on each side, following the berry's taper. They try 5, 5, 4,
  // 4 and 3 places, and odd rows start half a step in, so the seeds are staggered.
  for (int row = 0; row < 5; ++row)
    for (int k = 0; k < 5 - row / 2; ++k) {
      const float y = 50 + row * 13.0f;
      const float span = 34 - row * 6.0f;
      const int fewer = row / 2;  // every second row holds one berry less
      // Row 0 runs from x 30 in steps of 68 / 4.5, about 15.1. In row 1 the half step puts the
      // first seed at about 42.2 and the last at 92.
      const float x = 64 - span + (2 * span) * (k + (row % 2) * 0.5f) / (4.5f - fewer);
      const Vec2 p{x, y};
      // Distance is negative inside the shape, so this drops places outside the berry or within 5
      // units of its edge.
      if (berry->Distance(p) < -5) {
        // The tilt grows with the distance from the middle: none at x 64, about -27 degrees at x
        // 30.
        l.Fill(Ellipse(p, 2.2f, 3.2f, (x - 64) * 0.8f), Hex(0xffe58a));
        l.Fill(Ellipse(p + Vec2{0.6f, 1.4f}, 1.6f, 1.2f), Hex(0x9e0c22, 0.6f));
      }
    }
  // The six-pointed star is cut by a flat ellipse, which shortens its upper and lower points so
  // that the leaves seem to lie on the berry.
  const ShapePtr sepal = Grow(Star({64, 38}, 30, 8, 6, 90 + 30), 2);
  Part(l, Intersect(sepal, Ellipse({64, 42}, 40, 18)), Paint::Linear({64, 24}, {64, 52}, Hex(0x6fd04f), Hex(0x2e8a28)),
       Hex(0x1b5a17), 2);
  Part(l, Capsule({64, 36}, {68, 18}, 3), Hex(0x4aa83a), Hex(0x1b5a17), 2);
  Shine(l, berry, Ellipse({42, 58}, 5, 10, 25), 0.55f);
  Place(out, l);
}

void Tomato(Canvas& out) {
  Canvas l = out.Layer();
  const Vec2 c{64, 64};
  const ShapePtr slice = Circle(c, 48);
  Part(l, slice, Hex(0xd81e1e), Hex(0x7a0a0a), 3);
  l.Fill(Circle(c, 43), Paint::Radial(c, 44, Hex(0xff7a5a), Hex(0xf0402e)));
  // Five chambers stand 72 degrees apart, the first one straight up. Their long axis points
  // outwards and spans 10 to 38 from the centre, which leaves room for the core of radius 8 and
  // the edge of the flesh at 43.
  for (int i = 0; i < 5; ++i) {
    const float a = (static_cast<float>(i) / 5 * 360 - 90);
    const float ar = a * kDeg2Rad;
    const Vec2 p = c + Vec2{std::cos(ar), std::sin(ar)} * 24;
    const ShapePtr chamber = Ellipse(p, 14, 10, a);
    l.Fill(chamber, Paint::Radial(p, 14, Hex(0xffb0a0), Hex(0xff7a66)));
    // Three seeds per chamber, on the same circle as its centre. The step of 0.45 radians is about
    // 26 degrees, which is why each seed is also turned by 26 to keep pointing outwards.
    for (int k = -1; k <= 1; ++k) {
      const float sa = ar + static_cast<float>(k) * 0.45f;
      l.Fill(Ellipse(c + Vec2{std::cos(sa), std::sin(sa)} * 24, 2.6f, 1.6f, a + k * 26.0f), Hex(0xfff1b8));
    }
  }
  l.Fill(Circle(c, 8), Hex(0xffc0b0));
  Shine(l, slice, Arc(c, 38, 3, 200, 250), 0.55f);
  Place(out, l);
}

// The table behind both the list of names and the drawing by name, so a picture added here is
// known to both. The size 27 stands in the return type and in the variable and must match the
// rows: too many would not compile, too few would leave entries with an empty name and no function
// to call.
const std::array<std::pair<std::string_view, std::function<void(Canvas&)>>, 27>& Foods() {
  static const std::array<std::pair<std::string_view, std::function<void(Canvas&)>>, 27> kFoods{{
      {"apple", Apple},
      {"avocado", Avocado},
      {"bacon", Bacon},
      {"banana", Banana},
      {"beef", Beef},
      {"blueberry", Blueberry},
      {"cabbage", Cabbage},
      {"carrot", Carrot},
      {"cheese", Cheese},
      {"chicken", Chicken},
      {"cucumber", Cucumber},
      {"egg", Egg},
      {"fish", Fish},
      {"green_pepper", GreenPepper},
      {"onion", Onion},
      {"potato", Potato},
      {"purple_cabbage", PurpleCabbage},
      {"purple_potato", PurplePotato},
      {"sauce1",
       [](Canvas& c) {
         Sauce(c, {Hex(0xe8322b), Hex(0x7a0c08), 0});
       }},
      {"sauce2",
       [](Canvas& c) {
         Sauce(c, {Hex(0xffc61a), Hex(0x9a6a00), 1});
       }},
      {"sauce3",
       [](Canvas& c) {
         Sauce(c, {Hex(0xfff3d2), Hex(0xa8905a), 2});
       }},
      {"sauce5",
       [](Canvas& c) {
         // The number in the name and the shape differ from here on: there is no sauce4, so sauce5
         // uses shape 3 and sauce6 uses shape 4.
         Sauce(c, {Hex(0x8a4520), Hex(0x3e1a08), 3});
       }},
      {"sauce6",
       [](Canvas& c) {
         Sauce(c, {Hex(0x8fd13c), Hex(0x3e6e10), 4});
       }},
      {"sausage", Sausage},
      {"shrimp", Shrimp},
      {"strawberry", Strawberry},
      {"tomato", Tomato},
  }};
  return kFoods;
}

}  // namespace

// Returns the names in table order. They are views of string literals, so they stay valid for the
// whole run and can be kept by callers.
std::vector<std::string_view> FoodNames() {
  std::vector<std::string_view> names;
  for (const auto& f : Foods()) names.push_back(f.first);
  return names;
}

// Looks the name up from the start of the table. For an unknown name nothing is drawn and the
// result is false, so the caller decides whether that matters.
bool DrawFood(Canvas& c, std::string_view name) {
  for (const auto& [n, draw] : Foods())
    if (n == name) {
      draw(c);
      return true;
    }
  return false;
}

}  // namespace bistrova::art
