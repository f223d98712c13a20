// The interface kit: panels, buttons, bars, badges and the small icons of the HUD.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "content/art/art_kit.h"

namespace bistrova::art {
namespace {

// Draws the pictures of the interface from vector shapes and lists them as named, sized entries.
// AddInterfaceArt appends one entry per picture with the function that paints it, and paints
// nothing itself. Many of the drawings take a layer from the canvas, paint parts on it from back
// to front, and pass it to Lift, which lays down a shadow and then the layer. Coordinates are
// fixed numbers with y growing downward, so a drawing has to be registered with the canvas size it
// was laid out for. No state is kept between drawings; they share only constants and small
// helpers.
const Color kShadow(0.1f, 0.08f, 0.15f, 0.3f);

// Finishes a layer: the shadow goes onto the canvas first, moved down by lift, so that the artwork
// covers all but its edge. Call it last, because whatever is added to the layer afterwards is in
// neither the shadow nor the result.
void Lift(Canvas& out, const Canvas& l, float lift = 3, float blur = 4, float alpha = 0.3f) {
  out.Shadow(l, {0, lift}, blur, WithAlpha(kShadow, alpha));
  out.Draw(l);
}

void Panel(Canvas& out) {
  Canvas l = out.Layer();
  // Centre and half extents: the body spans x 10 to 118 and y 10 to 110. The space left below it
  // takes the shadow, which is moved down by 4 and blurred by 6.
  const ShapePtr body = RoundRect({64, 60}, {54, 50}, 26);
  l.Fill(body, Paint::Linear({64, 10}, {64, 110}, Hex(0xffffff), Hex(0xeef1f7)));
  // The outline is pulled in by 1, half its width of 2, to keep it from widening the body.
  l.Stroke(Grow(body, -1), 2, Hex(0xdfe4ee));
  Lift(out, l, 4, 6, 0.28f);
}

// Painted straight onto the canvas without a layer or shadow, since the fill is translucent and is
// meant to show what lies behind it.
void PanelDark(Canvas& out) {
  const ShapePtr body = RoundRect({64, 64}, {56, 56}, 26);
  out.Fill(body, Hex(0x161b2c, 0.78f));
  out.Fill(Outline(Grow(body, -1.5f), 1), Hex(0xffffff, 0.12f));
}

// Every shade is derived from base by Tint, negative amounts darkening and positive ones
// lightening, so a new button colour needs just one value.
void Button(Canvas& out, Color base) {
  Canvas l = out.Layer();
  const ShapePtr top = RoundRect({128, 53}, {118, 47}, 40);
  // The lip is the face moved down by 8. The face spans y 6 to 100 and the lip 14 to 108, so once
  // the face is painted over it an 8 unit edge shows below, which gives the button its thickness.
  const ShapePtr lip = Move(top, {0, 8});
  const Color line = Tint(base, -0.55f);
  // The outline is the union of both shapes grown by 2.5 and filled first; the lip and face then
  // cover its inside and leave a 2.5 unit rim.
  l.Fill(Grow(Union({top, lip}), 2.5f), line);
  l.Fill(lip, Tint(base, -0.3f));
  l.Fill(top, Paint::Linear({0, 6}, {0, 100}, Tint(base, 0.3f), base));
  // Taking away a copy moved up by 5 leaves a strip along the bottom edge, here y 95 to 100 in the
  // middle. The same trick gives edge shading in many drawings below, and the direction of the
  // move decides which side is shaded.
  l.Fill(Subtract(top, Move(top, {0, -5})), Tint(base, -0.12f), 4);
  // The gloss is cut to the face shrunk by 5, so it cannot spill over the rounded corners.
  l.Fill(Intersect(Grow(top, -5), RoundRect({128, 26}, {100, 14}, 14)), Hex(0xffffff, 0.38f), 2);
  l.Fill(Circle({34, 30}, 5), Hex(0xffffff, 0.5f), 1.5f);
  Lift(out, l, 3, 4, 0.3f);
}

// Every size is a fraction of r, so the single coin with r 54 and the small one with r 32 in the
// stack keep the same proportions. It only paints onto the layer it is given; the caller lifts the
// result.
void Coin(Canvas& l, Vec2 c, float r) {
  const ShapePtr rim = Circle(c, r);
  Part(l, rim, Paint::Linear(c - Vec2{0, r}, c + Vec2{0, r}, Hex(0xffd84d), Hex(0xe08a00)), Hex(0x8e5200), r * 0.05f);
  const ShapePtr face = Circle(c, r * 0.78f);
  l.Fill(face, Paint::Radial(c - Vec2{r * 0.3f, r * 0.35f}, r * 1.2f, Hex(0xffec8a), Hex(0xf4ad12)));
  l.Fill(Outline(face, r * 0.025f), Hex(0xb86e00, 0.8f));
  // Angles run clockwise from the right, so 200 to 290 is the upper left part, ending a little
  // past the top at 270.
  l.Fill(Arc(c, r * 0.78f + r * 0.04f, r * 0.02f, 200, 290), Hex(0xffffff, 0.6f));
  const ShapePtr star = Grow(Star(c, r * 0.42f, r * 0.2f, 5), r * 0.04f);
  // The darker copy, shifted right and down, has to come before the star so that only its edge
  // shows.
  l.Fill(Move(star, {r * 0.03f, r * 0.05f}), Hex(0xc47a00));
  l.Fill(star, Paint::Linear(c - Vec2{0, r * 0.4f}, c + Vec2{0, r * 0.4f}, Hex(0xfff3b0), Hex(0xffc21a)));
  Shine(l, rim, Ellipse(c - Vec2{r * 0.45f, r * 0.5f}, r * 0.22f, r * 0.1f, -40), 0.75f);
}

void CoinIcon(Canvas& out) {
  Canvas l = out.Layer();
  Coin(l, {64, 62}, 54);
  Lift(out, l);
}

void CoinStack(Canvas& out) {
  Canvas l = out.Layer();
  // Builds from the bottom up: the centres lie at y 98, 85, 72 and 59. Each coin covers the back
  // of the one below, which leaves 13 units of it in view, so reversing the loop would break the
  // overlap.
  for (int i = 0; i < 4; ++i) {
    const Vec2 c{50, 98 - i * 13.0f};
    // The side is the lower ellipse joined to a rectangle that fills the gap up to the top face,
    // which is painted over it.
    const ShapePtr side = Union({Ellipse(c + Vec2{0, 7}, 34, 13), RoundRect(c + Vec2{0, 3.5f}, {34, 4}, 0)});
    Part(l, side, Paint::Linear(c - Vec2{34, 0}, c + Vec2{34, 0}, Hex(0xf2a916), Hex(0xb86a00)), Hex(0x7a4400), 2.5f);
    const ShapePtr top = Ellipse(c, 34, 13);
    l.Fill(top, Paint::Radial(c - Vec2{10, 4}, 40, Hex(0xfff08a), Hex(0xf5b21a)));
    l.Fill(Outline(Ellipse(c, 24, 8.5f), 1.2f), Hex(0xc47a00, 0.8f));
  }
  // The upright coin comes after the stack because it stands in front of its right half.
  Coin(l, {88, 78}, 32);
  Lift(out, l);
}

// Shared by the full and the empty star so that their outlines match and one can take the place of
// the other without a jump.
ShapePtr StarShape() { return Grow(Star({64, 68}, 50, 24, 5), 5); }

void StarIcon(Canvas& out) {
  Canvas l = out.Layer();
  const ShapePtr s = StarShape();
  Part(l, s, Paint::Linear({64, 16}, {64, 116}, Hex(0xfff07a), Hex(0xffa400)), Hex(0xb05e00), 3);
  Shade(l, s, Hex(0xe07000, 0.45f), {-4, -6}, 6);
  Shine(l, s, Ellipse({50, 48}, 12, 6, -35), 0.6f);
  Lift(out, l);
}

void StarEmpty(Canvas& out) {
  Canvas l = out.Layer();
  const ShapePtr s = StarShape();
  Part(l, s, Paint::Linear({64, 16}, {64, 116}, Hex(0xc3cad8), Hex(0xdfe4ee)), Hex(0x8a93a8), 3);
  // Here the copy moves down, so the strip left over lies along the upper edges and the star looks
  // sunken. That is also why this layer is drawn directly instead of going through Lift.
  l.Fill(Subtract(s, Move(s, {0, 6})), Hex(0x6f7890, 0.45f), 5);
  out.Draw(l);
}

void Arrow(Canvas& out, bool right) {
  Canvas l = out.Layer();
  std::vector<Vec2> pts{{22, 52}, {62, 52}, {62, 26}, {104, 64}, {62, 102}, {62, 76}, {22, 76}};
  // The points describe the right arrow. The left one mirrors them about the middle of the 128
  // wide canvas, so the tip at x 104 moves to 24 and the tail from 22 to 106.
  if (!right)
    for (Vec2& p : pts) p.x = 128 - p.x;
  const ShapePtr a = Grow(Polygon(pts), 6);
  Part(l, a, Paint::Linear({0, 20}, {0, 108}, Hex(0xffffff), Hex(0xdfe6f2)), Hex(0x2d3a5a), 3.5f);
  l.Fill(Subtract(a, Move(a, {0, -5})), Hex(0xa9b5cc, 0.6f), 4);
  Lift(out, l);
}

void Spinner(Canvas& out) {
  out.Fill(Ring({64, 64}, 46, 8), Hex(0xffffff, 0.18f));
  // The arc runs from -90 to 200 degrees and leaves a gap of 70. The sweep starts at -130, inside
  // that gap, so its jump from opaque to transparent is never seen. The head of the arc lies 330
  // degrees into the sweep, or 0.917 of a turn, close to the 0.92 stop where white is fully
  // opaque.
  out.Fill(Arc({64, 64}, 46, 9, -90, 200),
           Paint::Sweep({64, 64}, -130, {{0, Hex(0xffffff, 0.0f)}, {0.92f, Hex(0xffffff)}}));
}

void Check(Canvas& out) {
  Canvas l = out.Layer();
  const ShapePtr t = Polyline({{26, 66}, {52, 92}, {102, 38}}, 12);
  Part(l, t, Paint::Linear({0, 38}, {0, 104}, Hex(0x7ae884), Hex(0x22a040)), Hex(0x12602a), 3);
  Shine(l, t, Capsule({30, 62}, {50, 82}, 3), 0.5f);
  Lift(out, l);
}

void Cross(Canvas& out) {
  Canvas l = out.Layer();
  const ShapePtr x = Union({Capsule({34, 34}, {94, 94}, 12), Capsule({94, 34}, {34, 94}, 12)});
  Part(l, x, Paint::Linear({0, 22}, {0, 106}, Hex(0xff8080), Hex(0xe0222c)), Hex(0x7e0c12), 3);
  Shine(l, x, Capsule({38, 34}, {56, 52}, 3), 0.5f);
  Lift(out, l);
}

// The parts are laid out upright and each goes through R, which moves it and turns it about the
// canvas centre. A new part must go through R exactly once or it will not line up with the rest.
// Paint coordinates are not turned and refer to the final position.
void Finger(Canvas& out) {
  Canvas l = out.Layer();
  // Drawn pointing straight up, then turned to point up and to the left.
  auto R = [](const ShapePtr& sh) { return Rotate(Move(sh, {4, -2}), -35, {64, 64}); };
  const Color skinLine = Hex(0x94532a);
  const Paint skin = Paint::Linear({40, 0}, {96, 0}, Hex(0xffe2c4), Hex(0xf2ad78));
  const ShapePtr cuff = R(RoundRect({68, 118}, {23, 8}, 5));
  // The palm and wrist are blended first and then the three knuckle circles, with soft joints. The
  // turn comes after the blending, so from there on fist is in its final position and is not
  // passed to R again.
  ShapePtr fist = SmoothUnion(RoundRect({66, 86}, {24, 22}, 15), RoundRect({68, 108}, {17, 9}, 6), 6);
  for (Vec2 k : {Vec2{86, 72}, Vec2{88, 86}, Vec2{84, 100}}) fist = SmoothUnion(fist, Circle(k, 9), 4);
  fist = R(fist);
  const ShapePtr index = R(Capsule({54, 74}, {54, 16}, 10));
  // The thumb lies folded across the curled fingers.
  const ShapePtr thumb = R(Capsule({50, 90}, {68, 82}, 8));
  Part(l, cuff, Paint::Linear({0, 108}, {0, 124}, Hex(0x6ab8ff), Hex(0x2a7ae0)), Hex(0x17417a), 2.5f);
  // Fist and index finger are joined before painting, so the outline runs around both without a
  // line between them.
  Part(l, Union({fist, index}), skin, skinLine, 3);
  // The creases lie halfway between the knuckles at y 72, 86 and 100, which gives 79 and 93.
  // Cutting them to the fist shrunk by 1 keeps them off the outline.
  for (float y : {79.0f, 93.0f})
    l.Fill(Intersect(Grow(fist, -1), R(Capsule({72, y}, {94, y}, 1.4f))), WithAlpha(skinLine, 0.75f));
  Shade(l, fist, WithAlpha(skinLine, 0.3f), {-4, -4}, 5);
  // The thumb gets its own outline and comes after the creases and shading, because it lies on top
  // of them.
  Part(l, thumb, skin, skinLine, 2.5f);
  l.Fill(R(RoundRect({54, 23}, {5.5f, 6.5f}, 3.5f)), Hex(0xffeee4));
  Shine(l, index, R(Capsule({50, 66}, {50, 30}, 2.4f)), 0.5f);
  Lift(out, l, 4, 5, 0.3f);
}

void Cloud(Canvas& out) {
  Canvas l = out.Layer();
  ShapePtr c = RoundRect({128, 90}, {104, 18}, 18);
  // Each row is centre x, centre y and radius. The puffs are blended one by one into the flat
  // base, and the rounded joint of 10 softens the notches between them.
  const std::array<std::array<float, 3>, 7> puffs{
      {{64, 74, 32}, {108, 54, 38}, {156, 52, 36}, {196, 74, 30}, {130, 80, 34}, {42, 92, 20}, {222, 94, 16}}};
  for (auto [x, y, r] : puffs) c = SmoothUnion(c, Circle({x, y}, r), 10);
  Part(l, c, Paint::Linear({0, 16}, {0, 110}, Hex(0xffffff), Hex(0xe1ebf7)), Hex(0xbfcfe6), 2);
  l.Fill(Subtract(c, Move(c, {-4, -6})), Hex(0xc9d8ec, 0.6f), 6);
  Shine(l, c, Ellipse({104, 34}, 18, 7, -15), 0.6f);
  Lift(out, l, 3, 5, 0.15f);
}

// A sunken trough: the copy moved down by 5 leaves a dark strip along the top, and a thin light
// line is kept only where the outline crosses a low rectangle at the bottom.
void BarBg(Canvas& out) {
  const ShapePtr bar = RoundRect({64, 32}, {58, 22}, 22);
  out.Fill(bar, Hex(0x2b3150, 0.6f));
  out.Fill(Subtract(bar, Move(bar, {0, 5})), Hex(0x000000, 0.35f), 4);
  out.Fill(Intersect(Outline(bar, 1), RoundRect({64, 50}, {50, 6}, 2)), Hex(0xffffff, 0.25f));
}

void BarFill(Canvas& out) {
  // Same centre as the trough in BarBg and 2 units smaller on every side, half extents 56 by 20
  // against 58 by 22, so a rim of the trough stays visible around the fill.
  const ShapePtr bar = RoundRect({64, 32}, {56, 20}, 20);
  Part(out, bar, Paint::Linear({0, 12}, {0, 52}, Hex(0xffe26a), Hex(0xff9a12)), Hex(0xc46400), 2);
  out.Fill(Subtract(bar, Move(bar, {0, -4})), Hex(0xe07800, 0.5f), 3);
  out.Fill(Intersect(bar, RoundRect({64, 22}, {46, 5}, 5)), Hex(0xffffff, 0.45f), 1.5f);
}

void SliderHandle(Canvas& out) {
  Canvas l = out.Layer();
  const ShapePtr k = Circle({64, 62}, 46);
  Part(l, k, Paint::Radial({52, 48}, 70, Hex(0xffffff), Hex(0xd5dbe7)), Hex(0x6f7a92), 3);
  l.Fill(Ring({64, 62}, 28, 5), Paint::Linear({0, 34}, {0, 90}, Hex(0xffc24a), Hex(0xff8a00)));
  l.Fill(Circle({64, 62}, 10), Hex(0xff9a12));
  Shine(l, k, Ellipse({48, 40}, 14, 6, -30), 0.7f);
  Lift(out, l);
}

void Knife(Canvas& out) {
  Canvas l = out.Layer();
  // The path goes along the straight back, around the tip at x 246 and back along the curved edge.
  // The blunt end at x 110 is closed by the polygon and later hidden by the collar.
  const ShapePtr blade =
      Polygon(Path({110, 44}).LineTo({222, 44}).QuadTo({244, 46}, {246, 56}).QuadTo({196, 84}, {110, 82}).points());
  Part(l, blade, Paint::Linear({0, 44}, {0, 84}, Hex(0xfbfcff), Hex(0x9aa5b8)), Hex(0x4b5568), 2.5f);
  l.Fill(Intersect(blade, Polyline(Path({112, 76}).QuadTo({190, 78}, {240, 58}).points(), 2)), Hex(0xffffff, 0.9f));
  l.Fill(Intersect(blade, RoundRect({160, 52}, {46, 3}, 3)), Hex(0xffffff, 0.6f), 1.5f);
  const ShapePtr handle = RoundRect({60, 64}, {46, 17}, 15);
  Part(l, handle, Paint::Linear({0, 46}, {0, 82}, Hex(0xd9773a), Hex(0x8a3e16)), Hex(0x4e200a), 2.5f);
  Shine(l, handle, RoundRect({60, 54}, {38, 3}, 3), 0.4f);
  for (float x : {32.0f, 60.0f, 88.0f}) {
    l.Fill(Circle({x, 64}, 5), Paint::Radial({x - 1.5f, 62}, 6, Hex(0xffffff), Hex(0x9aa5b8)));
    l.Fill(Outline(Circle({x, 64}, 5), 0.8f), Hex(0x4b5568));
  }
  // The collar spans x 104 to 116 and comes last, covering both the blunt end of the blade at 110
  // and the end of the handle at 106.
  Part(l, RoundRect({110, 64}, {6, 21}, 3), Paint::Linear({104, 0}, {116, 0}, Hex(0xe8ecf4), Hex(0x8e99ad)),
       Hex(0x4b5568), 2);
  Lift(out, l);
}

void Lock(Canvas& out) {
  Canvas l = out.Layer();
  const ShapePtr shackle = Arc({64, 52}, 24, 7, 180, 360);
  // The legs continue the arc: they start at its two ends, x 64 minus and plus 24, with the same
  // half width of 7. Joining them before painting avoids an outline across the joint. They reach
  // below the top of the body at y 56, and the body hides their ends.
  const ShapePtr legs = Union({Capsule({40, 52}, {40, 66}, 7), Capsule({88, 52}, {88, 66}, 7)});
  Part(l, Union({shackle, legs}), Paint::Linear({30, 0}, {98, 0}, Hex(0xe6ebf3), Hex(0x8e99ad)), Hex(0x4b5568), 2.5f);
  const ShapePtr body = RoundRect({64, 84}, {38, 28}, 10);
  Part(l, body, Paint::Linear({0, 56}, {0, 112}, Hex(0xffdf5a), Hex(0xf2a000)), Hex(0x8e5200), 3);
  Shade(l, body, Hex(0xc47a00, 0.45f), {-4, -6}, 5);
  l.Fill(Union({Circle({64, 80}, 8), RoundRect({64, 92}, {3.5f, 9}, 3)}), Hex(0x6a3a00));
  Shine(l, body, RoundRect({64, 64}, {28, 3}, 3), 0.55f);
  Lift(out, l);
}

void Gear(Canvas& out) {
  Canvas l = out.Layer();
  ShapePtr g = Circle({64, 64}, 38);
  // Each bar passes through the centre and makes two opposite teeth, so four bars at steps of 45
  // degrees give eight. They reach 52 from the centre against 38 for the disc, which makes the
  // teeth 14 long.
  for (int k = 0; k < 4; ++k) g = Union({g, RoundRect({64, 64}, {10, 52}, 4, static_cast<float>(k) * 45 + 22.5f)});
  // The hole is cut after the bars are joined; cut earlier, the bars would fill it again.
  g = Subtract(g, Circle({64, 64}, 15));
  Part(l, g, Paint::Linear({0, 10}, {0, 118}, Hex(0xcdd7ea), Hex(0x7b8cb0)), Hex(0x36425e), 3);
  l.Fill(Ring({64, 64}, 27, 2.2f), Hex(0x5d6d92, 0.6f));
  Shade(l, g, Hex(0x4b5a7c, 0.4f), {-4, -5}, 5);
  Shine(l, g, Ellipse({48, 36}, 12, 5, -30), 0.55f);
  Lift(out, l);
}

void Home(Canvas& out) {
  Canvas l = out.Layer();
  const Color line = Hex(0x5e2414);
  // The chimney is painted before the roof, which covers its lower end. The roof in turn follows
  // the wall, so the eaves overlap the top of the wall.
  Part(l, RoundRect({90, 38}, {7, 14}, 2), Hex(0xb8402e), line, 2.5f);
  const ShapePtr wall = RoundRect({64, 84}, {36, 30}, 6);
  Part(l, wall, Paint::Linear({0, 56}, {0, 114}, Hex(0xfff6e0), Hex(0xf2dcb4)), line, 2.5f);
  const ShapePtr roof = Grow(Polygon({{18, 62}, {64, 20}, {110, 62}}), 6);
  Part(l, roof, Paint::Linear({0, 14}, {0, 68}, Hex(0xff7a5e), Hex(0xe0362a)), line, 2.5f);
  Shine(l, roof, Capsule({36, 54}, {60, 32}, 3), 0.45f);
  Part(l, RoundRect({60, 98}, {10, 16}, 5), Paint::Linear({0, 82}, {0, 114}, Hex(0xc47a3c), Hex(0x8a4a1c)), line, 2);
  Part(l, RoundRect({88, 84}, {9, 9}, 3), Paint::Linear({0, 75}, {0, 93}, Hex(0xbfe8ff), Hex(0x6ab8f0)), line, 2);
  Lift(out, l);
}

void ShopBag(Canvas& out) {
  Canvas l = out.Layer();
  const Color line = Hex(0x7a1036);
  // The two handle loops go down first so that the bag, whose top edge is at about y 43, hides
  // their lower ends at y 50.
  l.Fill(Union({Arc({50, 50}, 13, 3.5f, 180, 360), Arc({78, 50}, 13, 3.5f, 180, 360)}), line);
  const ShapePtr bag = Grow(Polygon({{30, 48}, {98, 48}, {106, 110}, {22, 110}}), 5);
  Part(l, bag, Paint::Linear({0, 44}, {0, 116}, Hex(0xff86aa), Hex(0xe8306a)), line, 3);
  l.Fill(Intersect(bag, RoundRect({64, 48}, {44, 4}, 0)), Hex(0xb81a4e, 0.5f));
  for (float x : {50.0f, 78.0f}) l.Fill(Circle({x, 58}, 3.5f), line);
  const ShapePtr s = Grow(Star({64, 84}, 16, 8, 5), 2);
  l.Fill(s, Hex(0xfff3b0));
  Shine(l, bag, Ellipse({38, 70}, 4, 14), 0.45f);
  Lift(out, l);
}

void Hammer(Canvas& out) {
  Canvas l = out.Layer();
  const ShapePtr handle = Capsule({34, 108}, {78, 50}, 8);
  Part(l, handle, Paint::Linear({30, 60}, {60, 90}, Hex(0xe8a060), Hex(0x9a5220)), Hex(0x4e250a), 2.5f);
  Shine(l, handle, Capsule({36, 100}, {70, 56}, 2), 0.4f);
  // The 37 degree tilt sets the head at a right angle to the handle, which rises 58 units over 44,
  // about 53 degrees. The band and the highlight on the head repeat the 37 and have to change with
  // it.
  const ShapePtr head = RoundRect({82, 44}, {32, 13}, 5, 37);
  Part(l, head, Paint::Linear({60, 20}, {100, 70}, Hex(0xe9eef6), Hex(0x7c8aa3)), Hex(0x36425e), 2.5f);
  l.Fill(Intersect(head, RoundRect({82, 44}, {4, 13}, 0, 37)), Hex(0x56637e, 0.6f));
  Shine(l, head, RoundRect({76, 36}, {22, 2.5f}, 2.5f, 37), 0.6f);
  Lift(out, l);
}

// ---- what each upgrade button of the build view builds

Paint Wood() { return Paint::Linear({40, 30}, {90, 110}, Hex(0xe2a86e), Hex(0x9a5a2a)); }
constexpr uint32_t kWoodLine = 0x5a3214;

void TableIcon(Canvas& out) {
  Canvas l = out.Layer();
  for (float x : {34.0f, 94.0f}) Part(l, RoundRect({x, 86}, {6, 26}, 3), Wood(), Hex(kWoodLine), 2.5f);
  const ShapePtr top = RoundRect({64, 56}, {50, 10}, 6);
  Part(l, top, Wood(), Hex(kWoodLine), 2.5f);
  Shine(l, top, RoundRect({58, 50}, {36, 2.5f}, 2.5f), 0.5f);
  // The ellipse spans y 30 to 46 and so rests on the upper edge of the table top, which is at 46.
  Part(l, Ellipse({64, 38}, 14, 8), Hex(0xffffff), Hex(0x8a8f9c), 2);
  Lift(out, l);
}

void ClockIcon(Canvas& out) {
  Canvas l = out.Layer();
  Part(l, Circle({64, 64}, 48), Paint::Radial({56, 54}, 60, Hex(0xfff6e8), Hex(0xe9d3b4)), Hex(0x7a4a22), 5);
  for (int i = 0; i < 12; ++i) {
    // Converts 30 degree steps to radians. Using sine for x and minus cosine for y starts at the
    // top and goes clockwise: i 0 gives (64, 26) and i 3 gives (102, 64). Every third dot is
    // larger and marks a quarter.
    const float a = static_cast<float>(i) * 30.0f * 3.14159265f / 180.0f;
    l.Fill(Circle({64 + 38 * std::sin(a), 64 - 38 * std::cos(a)}, i % 3 == 0 ? 4.0f : 2.2f), Hex(0x5a3a2a));
  }
  l.Fill(Capsule({64, 64}, {64, 34}, 4), Hex(0x3a2a20));
  l.Fill(Capsule({64, 64}, {86, 72}, 3.5f), Hex(0x3a2a20));
  // The cap comes last to cover the point where both hands meet.
  l.Fill(Circle({64, 64}, 5), Hex(0xff7a5c));
  Lift(out, l);
}

void MachineIcon(Canvas& out) {
  Canvas l = out.Layer();
  const ShapePtr body = RoundRect({64, 62}, {38, 44}, 8);
  Part(l, body, Paint::Linear({30, 20}, {100, 110}, Hex(0xff8a6a), Hex(0xc2442c)), Hex(0x6a1e10), 2.5f);
  Part(l, RoundRect({64, 40}, {26, 10}, 4), Hex(0x3a3f4c), Hex(0x20242c), 2);
  Part(l, RoundRect({64, 92}, {16, 12}, 4), Hex(0xffffff), Hex(0x8a8f9c), 2);
  l.Fill(RoundRect({64, 70}, {5, 8}, 2), Hex(0x3a3f4c));
  Shine(l, body, RoundRect({48, 34}, {4, 16}, 4), 0.45f);
  Lift(out, l);
}

void SignIcon(Canvas& out) {
  Canvas l = out.Layer();
  const ShapePtr board = RoundRect({64, 60}, {52, 30}, 10);
  Part(l, board, Paint::Linear({20, 30}, {110, 90}, Hex(0xff6a5a), Hex(0xc8302a)), Hex(0x6a1410), 3);
  // The hangers reach from y 12 to 32 and so overlap the board, whose top edge is at 30, by 2
  // units; they would look detached if they ended higher.
  for (float x : {40.0f, 88.0f}) Part(l, RoundRect({x, 22}, {3, 10}, 2), Hex(0x8a8f9c), Hex(0x40444c), 1.5f);
  Part(l, Star({64, 60}, 20, 9, 5), Hex(0xffd84a), Hex(0x9a6a10), 2);
  Shine(l, board, RoundRect({50, 40}, {30, 3}, 3), 0.5f);
  Lift(out, l);
}

void PatioIcon(Canvas& out) {
  Canvas l = out.Layer();
  // The pole goes first: the canopy hides its upper end and the table crosses in front of it.
  Part(l, RoundRect({64, 78}, {3.5f, 36}, 2), Hex(0xd8dce4), Hex(0x606674), 1.5f);
  const ShapePtr shade = Polygon({{14, 54}, {64, 14}, {114, 54}});
  Part(l, shade, Paint::Linear({14, 30}, {114, 50}, Hex(0x5ec8b8), Hex(0x2f8c80)), Hex(0x1a4a44), 2.5f);
  l.Fill(Intersect(shade, Polygon({{50, 54}, {64, 14}, {78, 54}})), Hex(0xffffff, 0.85f));
  Part(l, RoundRect({64, 96}, {34, 6}, 3), Wood(), Hex(kWoodLine), 2);
  for (float x : {40.0f, 88.0f}) Part(l, RoundRect({x, 110}, {4, 10}, 2), Wood(), Hex(kWoodLine), 2);
  Lift(out, l);
}

void BarIcon(Canvas& out) {
  Canvas l = out.Layer();
  Part(l, RoundRect({64, 84}, {50, 26}, 6), Wood(), Hex(kWoodLine), 2.5f);
  Part(l, RoundRect({64, 56}, {56, 6}, 3), Hex(0x6a4a36), Hex(0x3a2414), 2);
  Part(l, Union({RoundRect({42, 34}, {8, 16}, 4), RoundRect({42, 16}, {3, 5}, 1)}), Hex(0x6ad07a), Hex(0x1f5a2a), 2);
  Part(l, Polygon({{70, 22}, {96, 22}, {86, 40}, {86, 48}, {80, 48}, {80, 40}}), Hex(0xffe9a8), Hex(0x8a6a20), 2);
  Lift(out, l);
}

void TreeIcon(Canvas& out, bool pine) {
  Canvas l = out.Layer();
  Part(l, RoundRect({64, 100}, {8, 20}, 3), Wood(), Hex(kWoodLine), 2.5f);
  // Either crown is joined into one shape before painting, so no outline shows where its pieces
  // overlap. Both reach below y 80, where the trunk begins, and hide its top.
  const ShapePtr crown = pine
                             ? Union({Polygon({{64, 8}, {96, 52}, {32, 52}}), Polygon({{64, 30}, {108, 90}, {20, 90}})})
                             : Union({Circle({64, 50}, 36), Circle({38, 66}, 22), Circle({90, 66}, 22)});
  Part(l, crown, Paint::Linear({30, 10}, {100, 100}, Hex(0x8ee06a), Hex(0x2f8a34)), Hex(0x1a4a1a), 2.5f);
  Shine(l, crown, Circle({50, 36}, 12), 0.35f);
  Lift(out, l);
}

ShapePtr NoteShape() {
  return Union({Ellipse({42, 92}, 15, 11, -20), Ellipse({88, 82}, 15, 11, -20), Capsule({54, 90}, {54, 36}, 4.5f),
                Capsule({100, 80}, {100, 26}, 4.5f), Grow(Polygon({{54, 30}, {100, 20}, {100, 36}, {54, 46}}), 2)});
}

ShapePtr SpeakerShape() {
  return Grow(Union({RoundRect({32, 64}, {11, 15}, 2), Polygon({{38, 50}, {64, 28}, {64, 100}, {38, 78}})}), 3);
}

// Strikes out an icon already on the layer. The wider white shape under the red bar cuts a 4 unit
// gap between bar and icon. Call it before Lift so that the bar is part of the shadow too.
void Slash(Canvas& l) {
  const ShapePtr s = Capsule({22, 22}, {106, 106}, 6.5f);
  l.Fill(Grow(s, 4), Hex(0xffffff));
  Part(l, s, Hex(0xff3b48), Hex(0x8a0c14), 1.5f);
}

void Music(Canvas& out, bool on) {
  Canvas l = out.Layer();
  const ShapePtr n = NoteShape();
  // The state changes the base colour, and the fill and outline are tinted from it, so the off
  // icon turns grey as a whole before the bar is added.
  const Color base = on ? Hex(0x9a6bff) : Hex(0xa2a9b8);
  Part(l, n, Paint::Linear({0, 20}, {0, 104}, Tint(base, 0.3f), Tint(base, -0.15f)), Tint(base, -0.6f), 3);
  Shine(l, n, Ellipse({38, 86}, 5, 3, -20), 0.6f);
  if (!on) Slash(l);
  Lift(out, l);
}

void Sound(Canvas& out, bool on) {
  Canvas l = out.Layer();
  const Color base = on ? Hex(0x3b9bff) : Hex(0xa2a9b8);
  const ShapePtr sp = SpeakerShape();
  Part(l, sp, Paint::Linear({0, 24}, {0, 104}, Tint(base, 0.3f), Tint(base, -0.15f)), Tint(base, -0.6f), 3);
  if (on) {
    // The waves are arcs around the mouth of the speaker, from -50 to 50 degrees, which is centred
    // on the right. When off, a cross takes up that same space, so the speaker itself stays
    // uncovered, unlike the note in Music.
    for (float r : {18.0f, 34.0f}) Part(l, Arc({66, 64}, r, 4.5f, -50, 50), base, Tint(base, -0.6f), 2.5f);
  } else {
    const ShapePtr x = Union({Capsule({80, 48}, {108, 80}, 5), Capsule({108, 48}, {80, 80}, 5)});
    Part(l, x, Hex(0xff3b48), Hex(0x8a0c14), 2.5f);
  }
  Lift(out, l);
}

void Video(Canvas& out) {
  Canvas l = out.Layer();
  const ShapePtr box = RoundRect({64, 64}, {50, 36}, 14);
  Part(l, box, Paint::Linear({0, 28}, {0, 100}, Hex(0xff7a7a), Hex(0xe0263a)), Hex(0x7a0c18), 3);
  l.Fill(Intersect(box, RoundRect({64, 38}, {42, 6}, 6)), Hex(0xffffff, 0.35f), 2);
  const ShapePtr play = Grow(Polygon({{54, 46}, {84, 64}, {54, 82}}), 3);
  l.Fill(Move(play, {0, 2}), Hex(0x9a1020, 0.5f), 1);
  l.Fill(play, Hex(0xffffff));
  Lift(out, l);
}

void Ribbon(Canvas& out) {
  Canvas l = out.Layer();
  const Color line = Hex(0x7a1420);
  // Both tails are built from the left one; the right mirrors it about the middle of the 256 wide
  // canvas, so x 10 becomes 246. The point at x 24 cuts the notch into the end.
  for (bool left : {true, false}) {
    std::vector<Vec2> tail{{10, 50}, {60, 50}, {60, 96}, {10, 96}, {24, 73}};
    if (!left)
      for (Vec2& p : tail) p.x = 256 - p.x;
    Part(l, Grow(Polygon(tail), 2), Paint::Linear({0, 50}, {0, 96}, Hex(0xe0404a), Hex(0xb02030)), line, 2.5f);
    const float x = left ? 44.0f : 212.0f, dx = left ? 16.0f : -16.0f;
    // The dark triangle is the fold between tail and band. It begins at y 80, just above the lower
    // edge of the band at 82, so the band painted afterwards closes the seam. For the right side
    // dx is negative and the triangle faces the other way.
    l.Fill(Polygon({{x, 80}, {x + dx, 80}, {x + dx, 94}}), Hex(0x6e0e18));
  }
  const ShapePtr band = RoundRect({128, 58}, {90, 24}, 6);
  Part(l, band, Paint::Linear({0, 34}, {0, 82}, Hex(0xff767a), Hex(0xe8323e)), line, 2.5f);
  l.Fill(Intersect(band, RoundRect({128, 40}, {86, 4}, 4)), Hex(0xffffff, 0.35f), 1.5f);
  l.Fill(Intersect(band, Outline(RoundRect({128, 58}, {84, 18}, 4), 0.9f)), Hex(0xffffff, 0.35f));
  Lift(out, l);
}

void RequestCard(Canvas& out) {
  Canvas l = out.Layer();
  const ShapePtr bubble =
      SmoothUnion(RoundRect({64, 56}, {56, 46}, 22), Grow(Polygon({{24, 94}, {42, 94}, {18, 120}}), 2), 6);
  Part(l, bubble, Paint::Linear({0, 10}, {0, 120}, Hex(0xffffff), Hex(0xf1f3f8)), Hex(0xc5ccdb), 2);
  Lift(out, l, 3, 4, 0.22f);
}

// All fills are translucent and go straight onto the canvas without a shadow. The crescent left at
// the top by the copy moved down by 6 makes the slot look hollow.
void PlateSlot(Canvas& out) {
  const ShapePtr d = Circle({64, 64}, 54);
  out.Fill(d, Hex(0xffffff, 0.35f));
  out.Fill(Subtract(d, Move(d, {0, 6})), Hex(0x1a2040, 0.22f), 6);
  out.Fill(Ring({64, 64}, 54, 2.5f), Hex(0xffffff, 0.9f));
}

void DaySlot(Canvas& out) {
  Canvas l = out.Layer();
  const ShapePtr s = RoundRect({64, 62}, {52, 52}, 22);
  Part(l, s, Paint::Linear({0, 10}, {0, 114}, Hex(0xffffff), Hex(0xe8ecf4)), Hex(0xaab4c8), 3);
  l.Fill(Subtract(s, Move(s, {0, -5})), Hex(0xc3cbdc, 0.7f), 4);
  Lift(out, l, 3, 4, 0.22f);
}

void MarkDone(Canvas& out) {
  Canvas l = out.Layer();
  const ShapePtr disc = Circle({64, 64}, 46);
  // Discs stacked from large to small leave rings: 54 to 51.5 is a green line, 51.5 to 46 a white
  // rim, and the rest the green face. The order cannot be changed, as each disc covers the middle
  // of the one before.
  l.Fill(Circle({64, 64}, 54), Hex(0x146b2a));
  l.Fill(Circle({64, 64}, 51.5f), Hex(0xffffff));
  l.Fill(disc, Paint::Linear({0, 18}, {0, 110}, Hex(0x6ee07a), Hex(0x1f9a3c)));
  Shine(l, disc, Ellipse({50, 36}, 18, 8, -25), 0.45f);
  const ShapePtr t = Polyline({{40, 66}, {56, 82}, {88, 48}}, 7);
  l.Fill(Move(t, {0, 3}), Hex(0x0e5a22, 0.5f), 1.5f);
  l.Fill(t, Hex(0xffffff));
  Lift(out, l);
}

void Glow(Canvas& out) {
  out.Fill(
      Circle({64, 64}, 63),
      Paint::Radial(
          {64, 64}, 63,
          {{0, Hex(0xffffff)}, {0.35f, Hex(0xffffff, 0.6f)}, {0.7f, Hex(0xffffff, 0.18f)}, {1, Hex(0xffffff, 0)}}));
}

void Sparkle(Canvas& out) {
  out.Fill(Circle({64, 64}, 36), Paint::Radial({64, 64}, 36, Hex(0xffffff, 0.6f), Hex(0xffffff, 0)));
  out.Fill(Grow(Star({64, 64}, 56, 9, 4), 1.5f), Paint::Radial({64, 64}, 56, Hex(0xffffff), Hex(0xfff6c8)));
  // The small star is turned by 45 degrees so that its points fall between those of the large one.
  out.Fill(Grow(Star({64, 64}, 26, 6, 4, -45), 1), Hex(0xffffff, 0.9f));
}

void LogoBg(Canvas& out) {
  Canvas l = out.Layer();
  const Vec2 c{128, 128};
  // Rims as overlapping bands rather than stacked discs: the face hides their inner edges.
  l.Fill(Ring(c, 116, 2), Hex(0x8a3a00));
  l.Fill(Ring(c, 110, 5.5f), Hex(0xffffff));
  const ShapePtr face = Circle(c, 106);
  l.Fill(face, Paint::Radial(c, 106, Hex(0xffd36a), Hex(0xff9a1a)));
  // Sun rays: twelve soft-edged wedges from one sweep.
  std::vector<Paint::Stop> rays;
  for (int i = 0; i < 12; ++i) {
    // One period is 1/12 of a turn: a wedge of 1/24, or 15 degrees, then an equal clear gap. Each
    // side fades over 0.003 of a turn, about 1 degree. For i 0 the stops are 0, 0.003, 0.0387 and
    // 0.0417, and the next wedge starts at 0.0833, so they stay in rising order.
    const float t = static_cast<float>(i) / 12, e = 0.003f;
    rays.push_back({t, Hex(0xffffff, 0)});
    rays.push_back({t + e, Hex(0xffffff, 0.14f)});
    rays.push_back({t + 1.0f / 24 - e, Hex(0xffffff, 0.14f)});
    rays.push_back({t + 1.0f / 24, Hex(0xffffff, 0)});
  }
  l.Fill(face, Paint::Sweep(c, 0, rays));
  l.Fill(Subtract(face, Move(face, {0, 8})), Hex(0xc45a00, 0.4f), 8);
  // Shrinks the sandwich to 0.68. The x offset of 40.96 keeps the middle of the canvas at 128,
  // while the y offset uses 0.64, giving 46.08, and sets the middle about 5 units lower.
  l.SetView(0.68f, {128 - 128 * 0.68f, 128 - 128 * 0.64f});
  DrawSandwich(l);
  // Puts the view back to full size before the layer is laid down, so the scale applies to the
  // sandwich alone.
  l.SetView(1);
  Lift(out, l, 4, 6, 0.3f);
}

// Colours as 0xRRGGBB. The rows of kSkins fill the fields by position, so a change of order here
// has to be made in every row as well.
struct SkinTheme {
  unsigned sky, wall, sign, stripe, door, trim;
};

void SkinSwatch(Canvas& out, const SkinTheme& t) {
  Canvas l = out.Layer();
  // The trim colour serves twice: darkened as the outline of all parts, and unchanged for the
  // window sills.
  const Color line = Tint(Hex(t.trim), -0.3f);
  const ShapePtr card = RoundRect({128, 128}, {118, 118}, 30);
  l.Fill(card, Paint::Linear({0, 10}, {0, 246}, Tint(Hex(t.sky), 0.35f), Hex(t.sky)));
  // The ground strip reaches y 254, below the card, which ends at 246 with rounded corners. Atop
  // paints only where the layer already has colour, so the strip is cut to the card; this works
  // because nothing but the card is on the layer yet.
  l.Fill(RoundRect({128, 232}, {118, 22}, 0), Hex(0x000000, 0.12f), 0, Blend::Atop);
  const ShapePtr wall = RoundRect({128, 168}, {86, 64}, 8);
  Part(l, wall, Paint::Linear({0, 104}, {0, 232}, Tint(Hex(t.wall), 0.15f), Hex(t.wall)), line, 3);
  const ShapePtr sign = RoundRect({128, 78}, {96, 22}, 10);
  Part(l, sign, Paint::Linear({0, 56}, {0, 100}, Tint(Hex(t.sign), 0.2f), Hex(t.sign)), line, 3);
  l.Fill(Intersect(sign, RoundRect({128, 64}, {86, 4}, 4)), Hex(0xffffff, 0.35f), 1.5f);
  // Scalloped striped awning.
  ShapePtr awning = RoundRect({128, 114}, {98, 12}, 2);
  // Eight scallops at a spacing of 24.5 fill the awning width of 196. Their radius of 12.5 is
  // slightly more than half the spacing, so neighbours touch without gaps.
  for (int i = 0; i < 8; ++i) awning = Union({awning, Circle({42.0f + static_cast<float>(i) * 24.5f, 124}, 12.5f)});
  Part(l, awning, Hex(0xffffff), line, 2.5f);
  // Every second scallop is coloured and the others keep the white below. A stripe is one spacing
  // wide and taller than the awning, and the intersection trims it to the scalloped edge.
  for (int i = 0; i < 8; i += 2)
    l.Fill(Intersect(awning, RoundRect({42.0f + static_cast<float>(i) * 24.5f, 118}, {12.25f, 24}, 0)), Hex(t.stripe));
  l.Fill(Intersect(awning, RoundRect({128, 104}, {98, 2}, 0)), Hex(0x000000, 0.12f));
  const ShapePtr door = RoundRect({128, 192}, {22, 40}, 8);
  Part(l, door, Paint::Linear({0, 152}, {0, 232}, Tint(Hex(t.door), 0.2f), Hex(t.door)), line, 2.5f);
  l.Fill(Circle({142, 194}, 3.5f), Hex(0xffe07a));
  for (float x : {72.0f, 184.0f}) {
    const ShapePtr win = RoundRect({x, 178}, {26, 24}, 8);
    Part(l, win, Paint::Linear({0, 154}, {0, 202}, Hex(0xd8f3ff), Hex(0x7cc4f0)), line, 2.5f);
    Shine(l, win, Capsule({x - 14, 196}, {x + 6, 162}, 4), 0.6f);
    l.Fill(RoundRect({x, 206}, {30, 5}, 3), Hex(t.trim));
  }
  l.Fill(Outline(card, 1.5f), Hex(0xffffff, 0.6f));
  Lift(out, l, 4, 6, 0.25f);
}

// The position of a row becomes the number in the picture name, from skin_0 to skin_8. Inserting
// or reordering rows therefore changes which look a name refers to.
constexpr std::array<SkinTheme, 9> kSkins{{
    {0x9fdcff, 0xfff2da, 0xe8403a, 0xe8403a, 0x9a5a2e, 0x8a3a20},  // classic red
    {0xbfe6ff, 0xe9f3ff, 0x2f7de0, 0x3b9bff, 0x2a4a8a, 0x1f3f7a},  // harbour blue
    {0xc8f2c2, 0xf3fbe6, 0x3aa84a, 0x56c45e, 0x7a5a2e, 0x2a6a30},  // garden green
    {0xe6d4ff, 0xf7efff, 0x8a4ad8, 0xa56ef0, 0x5a3a8a, 0x4a2a7a},  // violet
    {0xffe3b8, 0xfff6e6, 0xff8a1a, 0xffa53a, 0x8a4a1a, 0x8a4a10},  // sunset orange
    {0xffd6e6, 0xfff0f6, 0xf2568e, 0xff7aa8, 0x9a3a5a, 0x8a2a4a},  // candy pink
    {0xc4f2ee, 0xeefcfa, 0x1fa898, 0x36c8b6, 0x2a5a56, 0x1a5a52},  // mint teal
    {0xf2dcc4, 0xf7e6d2, 0x6a3a1e, 0x8a5030, 0x4a2812, 0x4a2812},  // chocolate
    {0x2a3462, 0x3a4476, 0xf2b61a, 0xffcc3a, 0x1e244a, 0xb8860a},  // night gold
}};

}  // namespace

// Appends to out and leaves earlier entries alone; calling it twice on one list adds every picture
// twice. The names are not checked for duplicates.
void AddInterfaceArt(std::vector<ArtEntry>& out) {
  const Vec4 none{};
  // Paths and functions are moved into the entry. The functions outlive this call, so a lambda
  // passed in must hold its values by copy and not refer to local variables.
  auto add = [&](std::string path, int w, int h, Vec4 border, std::function<void(Canvas&)> draw) {
    out.push_back({std::move(path), w, h, border, std::move(draw)});
  };
  add("UI/panel", 128, 128, {40, 44, 40, 40}, Panel);
  add("UI/panel_dark", 128, 128, {36, 36, 36, 36}, PanelDark);
  const std::array<std::pair<const char*, unsigned>, 5> buttons{
      {{"green", 0x3cc85a}, {"orange", 0xff9a1a}, {"blue", 0x3592f5}, {"red", 0xf5404e}, {"grey", 0xa3acbd}}};
  // The colour is converted here and stored in the lambda by value. The borders clear the rounded
  // corners: these end 50 units from the sides, 46 from the top and 60 from the bottom, against
  // borders of 54, 50 and 62.
  for (auto [name, rgb] : buttons)
    add(std::string("UI/button_") + name, 256, 128, {54, 62, 54, 50}, [c = Hex(rgb)](Canvas& cv) { Button(cv, c); });
  add("UI/circle", 128, 128, none, [](Canvas& c) { c.Fill(Circle({64, 64}, 60), Hex(0xffffff)); });
  add("UI/ring", 128, 128, none, [](Canvas& c) { c.Fill(Ring({64, 64}, 54, 6), Hex(0xffffff)); });
  add("UI/coin", 128, 128, none, CoinIcon);
  add("UI/coin_stack", 128, 128, none, CoinStack);
  add("UI/star", 128, 128, none, StarIcon);
  add("UI/star_empty", 128, 128, none, StarEmpty);
  add("UI/arrow_left", 128, 128, none, [](Canvas& c) { Arrow(c, false); });
  add("UI/arrow_right", 128, 128, none, [](Canvas& c) { Arrow(c, true); });
  add("UI/spinner", 128, 128, none, Spinner);
  add("UI/check", 128, 128, none, Check);
  add("UI/cross", 128, 128, none, Cross);
  add("UI/finger", 128, 128, none, Finger);
  add("UI/cloud", 256, 128, none, Cloud);
  // The rounded ends of trough and fill both stop 28 units in from the side, 6 plus 22 and 8 plus
  // 20, so the side borders of 32 and 30 contain them. A larger radius needs larger borders.
  add("UI/bar_bg", 128, 64, {32, 30, 32, 30}, BarBg);
  add("UI/bar_fill", 128, 64, {30, 28, 30, 28}, BarFill);
  add("UI/slider_handle", 128, 128, none, SliderHandle);
  add("UI/knife", 256, 128, none, Knife);
  add("UI/lock", 128, 128, none, Lock);
  add("UI/gear", 128, 128, none, Gear);
  add("UI/home", 128, 128, none, Home);
  add("UI/shop", 128, 128, none, ShopBag);
  add("UI/hammer", 128, 128, none, Hammer);
  add("UI/build_table", 128, 128, none, TableIcon);
  add("UI/build_clock", 128, 128, none, ClockIcon);
  add("UI/build_machine", 128, 128, none, MachineIcon);
  add("UI/build_sign", 128, 128, none, SignIcon);
  add("UI/build_patio", 128, 128, none, PatioIcon);
  add("UI/build_bar", 128, 128, none, BarIcon);
  add("UI/build_tree", 128, 128, none, [](Canvas& c) { TreeIcon(c, false); });
  add("UI/build_pine", 128, 128, none, [](Canvas& c) { TreeIcon(c, true); });
  add("UI/music_on", 128, 128, none, [](Canvas& c) { Music(c, true); });
  add("UI/music_off", 128, 128, none, [](Canvas& c) { Music(c, false); });
  add("UI/sound_on", 128, 128, none, [](Canvas& c) { Sound(c, true); });
  add("UI/sound_off", 128, 128, none, [](Canvas& c) { Sound(c, false); });
  add("UI/video", 128, 128, none, Video);
  // Tails and folds end about 62 units from either side, so the side borders of 72 hold them whole
  // and only plain band lies between.
  add("UI/ribbon", 256, 128, {72, 44, 72, 44}, Ribbon);
  add("UI/request_card", 128, 128, {58, 50, 32, 34}, RequestCard);
  add("UI/plate_slot", 128, 128, none, PlateSlot);
  add("UI/day_slot", 128, 128, {36, 40, 36, 36}, DaySlot);
  add("UI/mark_done", 128, 128, none, MarkDone);
  add("UI/glow", 128, 128, none, Glow);
  add("UI/sparkle", 128, 128, none, Sparkle);
  add("UI/logo_bg", 256, 256, none, LogoBg);
  // Each lambda keeps its own copy of the theme, so it does not depend on the loop variable when
  // it is called later.
  for (size_t i = 0; i < kSkins.size(); ++i)
    add("UI/skin_" + std::to_string(i), 256, 256, none, [t = kSkins[i]](Canvas& c) { SkinSwatch(c, t); });
  add("UI/sandwich", 256, 256, none, DrawSandwich);
}

}  // namespace bistrova::art
