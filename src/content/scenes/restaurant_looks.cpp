// The restaurant's items built from lit primitives, level by level.
#include "content/scenes/restaurant_looks.h"

#include <cmath>

#include "content/scenes/kit.h"
#include "platform/render.h"
#include "platform/ui/canvas.h"

namespace bistrova::content::restaurant {

namespace {

using namespace kit;
using namespace kit::palette;

constexpr Color kSkin = Color::Hex(0xF2C29B);
constexpr Color kBark = Color::Hex(0x8A5A3C);
constexpr Color kGold = Color::Hex(0xE8B83A);
constexpr Color kChrome = Color::Hex(0xD3DAE0);
constexpr Color kCharcoal = Color::Hex(0x3A3A3F);
// An alpha of 0.55 lets contents show through, such as the coffee standing inside the level 1 jug.
constexpr Color kGlass{0.75f, 0.9f, 1.0f, 0.55f};
constexpr Color kBulb = Color::Hex(0xFFF3B0);
constexpr Color kPine = Color::Hex(0x3E8E5A);
constexpr Color kSprout = Color::Hex(0x9BD66B);
// A cylinder turned so that its round faces look along z (clock faces, wheels use x).
constexpr Vec3 kFaceZ{90, 0, 0};

GameObject* Part(GameObject* parent, const char* name, MeshShape shape, Vec3 at, Vec3 size, Color color,
                 Vec3 euler = {}) {
  return Solid(parent, name, shape, at, size, color, euler);
}
// Needs an object that carries a MeshRenderer, as those from Part do. It hands the same object
// back, so calls can be nested around Part, as the sign's star does with Shiny and Glow together.
GameObject* Shiny(GameObject* o, float gloss) {
  o->GetComponent<MeshRenderer>()->glossiness = gloss;
  return o;
}
GameObject* Glow(GameObject* o, float emission = 1.0f) {
  o->GetComponent<MeshRenderer>()->emission = emission;
  return o;
}

// t is the share of white: 0 keeps the colour and 1 gives plain white. Darker does the same toward
// black.
Color Lighter(Color c, float t) { return LerpColor(c, kWhite, t); }
Color Darker(Color c, float t) { return LerpColor(c, Color::Black(), t); }

// halfX and halfZ run from the centre to each leg's axis, and the feet stand at the parent's y 0.
// Callers choose a height that meets the underside of the top: the level 1 table's top starts at
// 0.695 and its legs end at 0.7, so no gap shows.
void Legs(GameObject* parent, float halfX, float halfZ, float height, float thickness, Color color) {
  for (float x : {-halfX, halfX})
    for (float z : {-halfZ, halfZ})
      Part(parent, "Leg", MeshShape::Box, {x, height * 0.5f, z}, {thickness, height, thickness}, color);
}

// A chair whose seat is at z; its back is on the side away from the table (outward).
void Chair(GameObject* parent, float z, Color seat, Color frame, bool cushioned) {
  // Gives the side that faces away from the table, so one function serves both ends. A chair at z
  // -0.52 gets -1, which puts its back at -0.52 - 0.19 = -0.71; with +1 the back would stand
  // between the sitter and the table.
  const float out = z < 0 ? -1.0f : 1.0f;
  GameObject* chair = Node(parent, "Chair", {0, 0, z});
  Legs(chair, 0.17f, 0.16f, 0.44f, 0.04f, frame);
  Part(chair, "Seat", MeshShape::RoundedBox, {0, 0.46f, 0}, {0.42f, 0.06f, 0.4f}, cushioned ? seat : frame);
  Part(chair, "Back", MeshShape::RoundedBox, {0, 0.72f, out * 0.19f}, {0.42f, 0.46f, 0.05f}, frame);
  // The cushion reaches from 0.14 to 0.18 outward and the back from 0.165 to 0.215, so it is sunk
  // into the back and stands out 0.025 toward the sitter.
  if (cushioned) Part(chair, "Cushion", MeshShape::RoundedBox, {0, 0.72f, out * 0.16f}, {0.34f, 0.34f, 0.04f}, seat);
}

void Armchair(GameObject* parent, float z, Color cover) {
  const float out = z < 0 ? -1.0f : 1.0f;
  GameObject* chair = Node(parent, "Armchair", {0, 0, z});
  Legs(chair, 0.2f, 0.18f, 0.34f, 0.05f, kGold);
  Part(chair, "Seat", MeshShape::RoundedBox, {0, 0.4f, 0}, {0.52f, 0.14f, 0.46f}, cover);
  // Shifted slightly toward the table, away from the back. Its top at 0.495 rises 0.025 above the
  // seat's 0.47, enough for the cream to show.
  Part(chair, "Cushion", MeshShape::RoundedBox, {0, 0.47f, -out * 0.02f}, {0.44f, 0.05f, 0.38f}, kCream);
  Part(chair, "Back", MeshShape::RoundedBox, {0, 0.72f, out * 0.2f}, {0.52f, 0.52f, 0.12f}, cover);
  for (float x : {-0.26f, 0.26f})
    Part(chair, "Arm", MeshShape::RoundedBox, {x, 0.55f, 0}, {0.08f, 0.2f, 0.44f}, Darker(cover, 0.15f));
}

void Stool(GameObject* parent, float z, Color seat) {
  GameObject* stool = Node(parent, "Stool", {0, 0, z});
  Part(stool, "Foot", MeshShape::Cylinder, {0, 0.01f, 0}, {0.26f, 0.02f, 0.26f}, kDarkWood);
  Part(stool, "Leg", MeshShape::Cylinder, {0, 0.22f, 0}, {0.06f, 0.44f, 0.06f}, kDarkWood);
  // The top comes to 0.45 + 0.03 = 0.48, the height at which restaurant.cpp seats the guests. The
  // chair (0.49) and the armchair (0.495) stay close to it because a table has one guest figure
  // for all its levels; a much higher or lower seat would swallow the guest or leave it floating.
  Part(stool, "Seat", MeshShape::Cylinder, {0, 0.45f, 0}, {0.36f, 0.06f, 0.36f}, seat);
}

void Flowers(GameObject* parent, Vec3 at, Color petals) {
  // The node is the foot of the vase, so callers pass the height of the surface below it. The
  // marble table top is centred at 0.74 and 0.05 thick, hence the 0.765 used there.
  GameObject* vase = Node(parent, "Flowers", at);
  Shiny(Part(vase, "Vase", MeshShape::Cylinder, {0, 0.07f, 0}, {0.09f, 0.14f, 0.09f}, kGlass), 0.8f);
  for (int i = 0; i < 3; ++i) {
    // 2.1 radians is about 120 degrees, which spreads the three blooms evenly round the vase. Each
    // one also stands 0.02 higher than the one before.
    const float a = 2.1f * static_cast<float>(i);
    Part(vase, "Bloom", MeshShape::Sphere, {0.04f * std::cos(a), 0.2f + 0.02f * i, 0.04f * std::sin(a)},
         {0.07f, 0.07f, 0.07f}, i == 1 ? kSunny : petals);
  }
}

// A world-space label that reads from the front (-z side).
void Label(GameObject* parent, Vec3 at, Vec2 metres, const char* text, Color color, Color outline) {
  constexpr float kUnit = 0.004f;  // metres per canvas unit
  GameObject* label = Node(parent, "Label", at);
  // The size is divided by the same unit that the scale multiplies back in, so the label ends up
  // at the requested metres. The largest sign asks for 2.7 * 0.9 = 2.43 m, which is 607.5 canvas
  // units.
  label->rect().sizeDelta = {metres.x / kUnit, metres.y / kUnit};
  label->SetLocalScale({kUnit, kUnit, kUnit});
  label->AddComponent<Canvas>()->renderMode = CanvasMode::WorldSpace;
  // The font size follows the label's height: 0.688 m on the largest sign is 172 units, giving a
  // size of about 107.
  Text* t = AddText(Fill(label, "Text"), text, metres.y / kUnit * 0.62f, color, true);
  t->outlineColor = outline;
}

}  // namespace

// ---------------------------------------------------------------- tables

void TableLook(GameObject* look, int level, Color accent) {
  // Each case is a complete table and not an addition to the level before, because Items builds
  // every level under its own object. Levels count from 1, and any value other than 1 or 2 takes
  // the richest look.
  switch (level) {
    case 1:
      Part(look, "Top", MeshShape::RoundedBox, {0, 0.72f, 0}, {0.72f, 0.05f, 0.72f}, kWood);
      Legs(look, 0.3f, 0.3f, 0.7f, 0.05f, kDarkWood);
      Stool(look, -0.5f, Lighter(kWood, 0.25f));
      Stool(look, 0.5f, Lighter(kWood, 0.25f));
      break;
    case 2:
      Part(look, "Foot", MeshShape::Cylinder, {0, 0.015f, 0}, {0.42f, 0.03f, 0.42f}, kDarkWood);
      Part(look, "Stem", MeshShape::Cylinder, {0, 0.36f, 0}, {0.08f, 0.7f, 0.08f}, kDarkWood);
      Part(look, "Cloth", MeshShape::Cylinder, {0, 0.72f, 0}, {0.92f, 0.07f, 0.92f}, kWhite);
      // Centred like the cloth but 0.005 taller, so its top lies 0.0025 above it. With equal
      // heights the two faces would share a plane and flicker.
      Part(look, "Runner", MeshShape::Box, {0, 0.72f, 0}, {0.9f, 0.075f, 0.2f}, accent);
      Flowers(look, {0.12f, 0.76f, 0.08f}, kCoral);
      Chair(look, -0.52f, accent, kWood, false);
      Chair(look, 0.52f, accent, kWood, false);
      break;
    default:
      // Raised a little above y 0 so that it does not share a plane with the floor.
      Part(look, "Rug", MeshShape::Disc, {0, 0.006f, 0}, {1.3f, 0.01f, 1.3f}, Lighter(accent, 0.45f));
      Part(look, "Foot", MeshShape::Cylinder, {0, 0.02f, 0}, {0.5f, 0.04f, 0.5f}, kGold);
      Shiny(Part(look, "Stem", MeshShape::Cylinder, {0, 0.37f, 0}, {0.09f, 0.7f, 0.09f}, kGold), 0.8f);
      Shiny(Part(look, "Top", MeshShape::Cylinder, {0, 0.74f, 0}, {1.0f, 0.05f, 1.0f}, kMarble), 0.75f);
      for (float z : {-0.26f, 0.26f})
        Part(look, "Plate", MeshShape::Cylinder, {0, 0.775f, z}, {0.26f, 0.015f, 0.26f}, kWhite);
      Flowers(look, {-0.2f, 0.765f, 0}, Color::Hex(0xFF8FB1));
      Glow(Part(look, "Candle", MeshShape::Cylinder, {0.22f, 0.82f, 0}, {0.06f, 0.1f, 0.06f}, kBulb), 0.9f);
      Armchair(look, -0.55f, accent);
      Armchair(look, 0.55f, accent);
      break;
  }
}

// ---------------------------------------------------------------- wall clock

void ClockLook(GameObject* look, int level) {
  // The origin is the middle of the dial at every level, so a larger clock grows evenly around the
  // same spot on the wall.
  const float size = level == 1 ? 0.5f : level == 2 ? 0.64f : 0.72f;
  const Color rim = level == 1 ? kInk : level == 2 ? kDarkWood : kGold;
  // The layers step toward the viewer at -z, with front faces at -0.06 for the rim, -0.075 for the
  // face, -0.085 for the ticks, -0.09 for the hands and -0.095 for the pin. Keep that order when
  // changing a depth, or a layer disappears inside the one before it.
  Shiny(Part(look, "Rim", MeshShape::Cylinder, {0, 0, -0.03f}, {size + 0.06f, 0.06f, size + 0.06f}, rim, kFaceZ),
        level == 3 ? 0.85f : 0.3f);
  Part(look, "Face", MeshShape::Cylinder, {0, 0, -0.065f}, {size, 0.02f, size}, level == 2 ? kCream : kWhite, kFaceZ);
  if (level >= 2) {
    for (int h = 0; h < 12; ++h) {
      // Thirty degrees per hour, counted clockwise from twelve; that is why x takes the sine and y
      // the cosine. Hour 3 gives 90 degrees and lands at (r, 0). The tick itself is turned by -a,
      // since a positive turn about z would lean it the other way.
      const float a = static_cast<float>(h) * 30.0f;
      const float r = size * 0.4f;
      // Only level 3 stresses hours 0, 3, 6 and 9 with larger gold ticks; at level 2 all twelve
      // look alike.
      const bool major = level == 3 && h % 3 == 0;
      Part(look, "Tick", MeshShape::Box, {r * std::sin(a * kDeg2Rad), r * std::cos(a * kDeg2Rad), -0.08f},
           major ? Vec3{0.04f, 0.08f, 0.01f} : Vec3{0.02f, 0.05f, 0.01f}, major ? kGold : kInk, {0, 0, -a});
    }
  }
  // Ten past ten, the friendliest time.
  struct Hand {
    float angle, length, width;
  };
  for (Hand hand : {Hand{300, size * 0.26f, 0.035f}, Hand{60, size * 0.38f, 0.022f}}) {
    const float a = hand.angle * kDeg2Rad;
    // A box is placed by its centre, so it moves out by half its length to keep its inner end on
    // the pin. The level 3 minute hand is 0.72 * 0.38 = 0.274 long and has its centre 0.137 out,
    // at about (0.118, 0.068).
    Part(look, "Hand", MeshShape::Box, {std::sin(a) * hand.length * 0.5f, std::cos(a) * hand.length * 0.5f, -0.085f},
         {hand.width, hand.length, 0.01f}, kInk, {0, 0, -hand.angle});
  }
  Part(look, "Pin", MeshShape::Cylinder, {0, 0, -0.09f}, {0.05f, 0.01f, 0.05f}, level == 3 ? kGold : kCoral, kFaceZ);
  if (level == 3) {
    // The case reaches up to -0.72 + 0.33 = -0.39, exactly the lower edge of the level 3 rim,
    // whose radius is 0.78 / 2. Changing the dial's size means moving the case too.
    GameObject* chest =
        Part(look, "Case", MeshShape::RoundedBox, {0, -0.72f, -0.04f}, {0.36f, 0.66f, 0.08f}, kDarkWood);
    // Window, rod and bob are children of the case and are placed from its centre, not from the
    // dial's. Each lies a little further toward -z than the last, so the pendulum shows in front
    // of the glass.
    Part(chest, "Window", MeshShape::Box, {0, 0, -0.045f}, {0.24f, 0.46f, 0.01f}, kGlass);
    Part(chest, "Rod", MeshShape::Box, {0, 0.04f, -0.05f}, {0.015f, 0.3f, 0.01f}, kGold);
    Shiny(Part(chest, "Bob", MeshShape::Cylinder, {0, -0.14f, -0.055f}, {0.12f, 0.015f, 0.12f}, kGold, kFaceZ), 0.9f);
    // Half the dial plus 0.08 is 0.44; less the ball's radius of 0.05 that is 0.39, so it rests on
    // top of the rim.
    Shiny(Part(look, "Crown", MeshShape::Sphere, {0, size * 0.5f + 0.08f, -0.04f}, {0.1f, 0.1f, 0.1f}, kGold), 0.9f);
  }
}

// ---------------------------------------------------------------- coffee machine

void MachineLook(GameObject* look, int level) {
  // y 0 is the counter top and -z the front, where spouts, gauges and trays sit. The levels are
  // separate machines, so no part carries over from one case to the next.
  switch (level) {
    case 1:
      Part(look, "Base", MeshShape::RoundedBox, {0, 0.02f, 0}, {0.32f, 0.04f, 0.3f}, kCharcoal);
      Part(look, "Tower", MeshShape::RoundedBox, {0, 0.23f, 0.09f}, {0.32f, 0.42f, 0.12f}, kCharcoal);
      Part(look, "Hood", MeshShape::RoundedBox, {0, 0.42f, 0}, {0.32f, 0.08f, 0.3f}, kCharcoal);
      // Narrower than the jug (0.15 against 0.17) and wholly inside it: the coffee ends at 0.135
      // and the jug at 0.22, which makes it look partly filled.
      Part(look, "Coffee", MeshShape::Cylinder, {0, 0.09f, -0.04f}, {0.15f, 0.09f, 0.15f}, kInk);
      Shiny(Part(look, "Jug", MeshShape::Cylinder, {0, 0.13f, -0.04f}, {0.17f, 0.18f, 0.17f}, kGlass), 0.9f);
      // The hood's front is at z -0.15, so the centre of this little sphere lies just outside and
      // more than half of it shows.
      Glow(Part(look, "Light", MeshShape::Sphere, {0.11f, 0.42f, -0.155f}, {0.03f, 0.03f, 0.03f}, kCoral));
      break;
    case 2: {
      Shiny(Part(look, "Body", MeshShape::RoundedBox, {0, 0.21f, 0.02f}, {0.5f, 0.38f, 0.36f}, kCoral), 0.6f);
      Shiny(Part(look, "Top", MeshShape::Box, {0, 0.41f, 0.02f}, {0.46f, 0.03f, 0.32f}, kChrome), 0.9f);
      Shiny(Part(look, "Head", MeshShape::Cylinder, {0, 0.27f, -0.19f}, {0.1f, 0.07f, 0.1f}, kChrome), 0.9f);
      Part(look, "Tray", MeshShape::Box, {0, 0.025f, -0.22f}, {0.4f, 0.03f, 0.14f}, kCharcoal);
      Part(look, "Cup", MeshShape::Cylinder, {0, 0.08f, -0.2f}, {0.08f, 0.08f, 0.08f}, kWhite);
      // The spare cups stand on the chrome top: its upper face is at 0.41 + 0.015 = 0.425, and a
      // cup 0.08 high centred at 0.465 starts right there.
      for (float x : {-0.12f, 0.12f})
        Part(look, "Cup", MeshShape::Cylinder, {x, 0.465f, 0.02f}, {0.08f, 0.08f, 0.08f}, kWhite);
      // The body's front is at 0.02 - 0.18 = -0.16, and the gauge, 0.01 deep and centred at
      // -0.165, lies flush against it. Changing the body's depth means moving the gauge with it.
      Glow(Part(look, "Gauge", MeshShape::Cylinder, {0.16f, 0.3f, -0.165f}, {0.08f, 0.01f, 0.08f}, kWhite, kFaceZ),
           0.6f);
      Shiny(Part(look, "Wand", MeshShape::Cylinder, {-0.2f, 0.2f, -0.19f}, {0.02f, 0.2f, 0.02f}, kChrome), 0.9f);
      break;
    }
    default: {
      Shiny(Part(look, "Body", MeshShape::RoundedBox, {0, 0.25f, 0.02f}, {0.8f, 0.44f, 0.42f}, kChrome), 0.9f);
      Part(look, "Trim", MeshShape::RoundedBox, {0, 0.06f, 0.02f}, {0.82f, 0.08f, 0.44f}, kCoral);
      Shiny(Part(look, "Top", MeshShape::Box, {0, 0.48f, 0.02f}, {0.78f, 0.03f, 0.38f}, kWhite), 0.7f);
      for (float x : {-0.2f, 0.2f}) {
        Shiny(Part(look, "Head", MeshShape::Cylinder, {x, 0.3f, -0.22f}, {0.11f, 0.08f, 0.11f}, kCharcoal), 0.7f);
        Part(look, "Cup", MeshShape::Cylinder, {x, 0.1f, -0.22f}, {0.09f, 0.09f, 0.09f}, kWhite);
        Glow(Part(look, "Gauge", MeshShape::Cylinder, {x, 0.4f, -0.195f}, {0.09f, 0.01f, 0.09f}, kBulb, kFaceZ), 0.8f);
      }
      // Four cups at x -0.27, -0.09, 0.09 and 0.27, centred on the machine, with the odd ones in
      // mint.
      for (int i = 0; i < 4; ++i)
        Part(look, "Cup", MeshShape::Cylinder, {-0.27f + 0.18f * i, 0.535f, 0.04f}, {0.08f, 0.08f, 0.08f},
             i % 2 ? kMint : kWhite);
      // The grinder stands beside the machine. The hopper above it is 0.24 wide, so from x -0.53
      // it reaches to -0.41, just where the trim ends.
      Part(look, "Grinder", MeshShape::Cylinder, {-0.53f, 0.16f, 0}, {0.16f, 0.32f, 0.16f}, kCharcoal);
      // Turned half round about x so that the tip points down into the grinder.
      Part(look, "Beans", MeshShape::Cone, {-0.53f, 0.42f, 0}, {0.22f, 0.22f, 0.22f}, kInk, {180, 0, 0});
      Shiny(Part(look, "Hopper", MeshShape::Cylinder, {-0.53f, 0.47f, 0}, {0.24f, 0.1f, 0.24f}, kGlass), 0.9f);
      break;
    }
  }
}

// ---------------------------------------------------------------- shop sign

void SignLook(GameObject* look, int level) {
  struct Board {
    Vec2 size;
    Color face, frame, text, outline;
  };
  // Level 1 has a fully transparent outline, which leaves its dark lettering plain; the other two
  // outline white text with a darker shade of the board.
  const Board board = level == 1   ? Board{{1.8f, 0.5f}, kWood, kDarkWood, kInk, Color::Clear()}
                      : level == 2 ? Board{{2.3f, 0.66f}, kTeal, kCream, kWhite, Darker(kTeal, 0.4f)}
                                   : Board{{2.7f, 0.86f}, kCoral, kSunny, kWhite, Darker(kCoral, 0.45f)};
  // The height of the board's centre. Half the board is part of the sum, so the lower edge stays
  // at 0.34 on every level and a larger board only grows upward: the centre is at 0.59 on level 1
  // and at 0.77 on level 3.
  const float y = 0.22f + board.size.y * 0.5f + 0.12f;
  // The posts end at the board's centre, where the board hides their upper ends. Their spacing is
  // a share of the width, so they move apart on larger signs.
  for (float x : {-board.size.x * 0.36f, board.size.x * 0.36f})
    Part(look, "Post", MeshShape::Box, {x, y * 0.5f, 0.02f}, {0.07f, y, 0.07f}, kDarkWood);
  // Larger by 0.07 on every side and set back in z, so it shows as a rim around the board.
  Part(look, "Frame", MeshShape::RoundedBox, {0, y, 0.03f}, {board.size.x + 0.14f, board.size.y + 0.14f, 0.06f},
       board.frame);
  Part(look, "Board", MeshShape::RoundedBox, {0, y, 0}, {board.size.x, board.size.y, 0.1f}, board.face);
  // The board's front face is at z -0.05. The text floats 0.01 before it, because on the face
  // itself the two would flicker.
  Label(look, {0, y, -0.06f}, {board.size.x * 0.9f, board.size.y * 0.8f}, "Bistrova", board.text, board.outline);
  // These lamps belong to level 2 alone; level 3 has a border of bulbs in their place.
  if (level == 2) {
    for (float x : {-0.8f, 0.8f}) {
      Part(look, "Arm", MeshShape::Box, {x, y + board.size.y * 0.5f + 0.12f, -0.14f}, {0.03f, 0.03f, 0.3f}, kInk);
      Part(look, "Shade", MeshShape::Cone, {x, y + board.size.y * 0.5f + 0.1f, -0.3f}, {0.16f, 0.1f, 0.16f}, kSunny);
      Glow(Part(look, "Bulb", MeshShape::Sphere, {x, y + board.size.y * 0.5f + 0.04f, -0.3f}, {0.06f, 0.06f, 0.06f},
                kBulb));
    }
  }
  if (level == 3) {
    // Half the size of the frame, not of the board, so the bulbs run along the frame's outer edge.
    const float hx = board.size.x * 0.5f + 0.07f, hy = board.size.y * 0.5f + 0.07f;
    // Counting to 12 inclusive gives 13 bulbs per edge, with one on each corner. At level 3 hx is
    // 1.42, so they stand about 0.237 apart.
    for (int i = 0; i <= 12; ++i) {
      const float x = -hx + 2 * hx * static_cast<float>(i) / 12;
      for (float sy : {-hy, hy})
        Glow(Part(look, "Bulb", MeshShape::Sphere, {x, y + sy, -0.04f}, {0.07f, 0.07f, 0.07f}, kBulb));
    }
    Shiny(Glow(Part(look, "Star", MeshShape::Sphere, {0, y + hy + 0.2f, 0}, {0.22f, 0.22f, 0.08f}, kGold), 0.5f), 0.9f);
    for (float x : {-0.3f, 0.3f})
      Glow(Part(look, "Twinkle", MeshShape::Sphere, {x, y + hy + 0.14f, 0}, {0.1f, 0.1f, 0.05f}, kGold), 0.5f);
  }
}

// ---------------------------------------------------------------- patio tables

void PatioTableLook(GameObject* look, int level, Color canopy) {
  // Pole height and canopy width are read only by the parasol block after the switch, which level
  // 1 does not enter.
  const float pole = level == 2 ? 2.2f : 2.35f;
  const float spread = level == 2 ? 1.9f : 2.4f;
  switch (level) {
    case 1: {
      const Color plastic = Color::Hex(0xF4F4F0);
      Part(look, "Top", MeshShape::RoundedBox, {0, 0.7f, 0}, {0.7f, 0.04f, 0.7f}, plastic);
      Legs(look, 0.3f, 0.3f, 0.68f, 0.035f, Color::Hex(0xA9B0B6));
      for (float z : {-0.5f, 0.5f}) {
        GameObject* chair = Node(look, "Chair", {0, 0, z});
        Legs(chair, 0.16f, 0.15f, 0.42f, 0.03f, Color::Hex(0xA9B0B6));
        Part(chair, "Seat", MeshShape::RoundedBox, {0, 0.44f, 0}, {0.38f, 0.04f, 0.38f}, plastic);
        Part(chair, "Back", MeshShape::RoundedBox, {0, 0.66f, z < 0 ? -0.18f : 0.18f}, {0.38f, 0.3f, 0.03f}, plastic);
      }
      break;
    }
    case 2:
      Part(look, "Top", MeshShape::Cylinder, {0, 0.72f, 0}, {0.86f, 0.05f, 0.86f}, kWood);
      Part(look, "Stem", MeshShape::Cylinder, {0, 0.36f, 0}, {0.08f, 0.7f, 0.08f}, kDarkWood);
      Chair(look, -0.55f, kMint, kWood, false);
      Chair(look, 0.55f, kMint, kWood, false);
      break;
    default:
      Part(look, "Cloth", MeshShape::Cylinder, {0, 0.73f, 0}, {1.05f, 0.08f, 1.05f}, kWhite);
      Part(look, "Stem", MeshShape::Cylinder, {0, 0.36f, 0}, {0.09f, 0.7f, 0.09f}, kDarkWood);
      Glow(Part(look, "Lantern", MeshShape::RoundedBox, {0.25f, 0.86f, -0.1f}, {0.12f, 0.18f, 0.12f}, kBulb), 0.8f);
      Flowers(look, {-0.22f, 0.77f, 0.1f}, kCoral);
      for (int i = 0; i < 4; ++i) {
        // The node is turned about the table's centre, so the same chair at z -0.65 lands on a
        // different side each time, at 0, 90, 180 and 270 degrees. Its back points outward in
        // every case because the turn carries it along.
        GameObject* seat = Node(look, "Seat", {}, {0, 90.0f * static_cast<float>(i), 0});
        Chair(seat, -0.65f, kCoral, kCream, true);
      }
      for (float x : {-1.15f, 1.15f}) {
        Part(look, "Planter", MeshShape::RoundedBox, {x, 0.2f, 0.6f}, {0.4f, 0.4f, 0.4f}, kTeal);
        Part(look, "Leaves", MeshShape::Sphere, {x, 0.5f, 0.6f}, {0.46f, 0.36f, 0.46f}, kLeaf);
        Part(look, "Bloom", MeshShape::Sphere, {x + 0.1f, 0.62f, 0.5f}, {0.12f, 0.12f, 0.12f}, Color::Hex(0xFF8FB1));
      }
      break;
  }
  // Levels 2 and 3 share this parasol and differ only in height and width, so everything is
  // measured from the pole's top.
  if (level >= 2) {
    Part(look, "Pole", MeshShape::Cylinder, {0, pole * 0.5f, 0}, {0.045f, pole, 0.045f}, kCream);
    Part(look, "Canopy", MeshShape::Cone, {0, pole + 0.1f, 0}, {spread, 0.46f, spread}, canopy);
    Part(look, "Cap", MeshShape::Cone, {0, pole + 0.26f, 0}, {spread * 0.35f, 0.16f, spread * 0.35f}, kWhite);
    // The ring runs around the canopy's lower edge: the cone is centred 0.1 above the pole's top
    // and 0.46 high, so it starts at 0.1 - 0.23 = -0.13.
    Part(look, "Valance", MeshShape::Torus, {0, pole - 0.13f, 0}, {spread, 0.07f, spread}, kWhite);
  }
}

// ---------------------------------------------------------------- bar counter

void BarLook(GameObject* look, int level) {
  // Runs along z; its front, where the stools stand, faces +x.
  constexpr float kLength = 1.8f;
  Part(look, "Body", MeshShape::Box, {0, 0.5f, 0}, {0.55f, 1.0f, kLength}, level == 3 ? kDarkWood : kWood);
  const Color top = level == 1 ? kDarkWood : level == 2 ? Color::Hex(0x6B4330) : kMarble;
  Shiny(Part(look, "Top", MeshShape::RoundedBox, {0.02f, 1.03f, 0}, {0.64f, 0.06f, kLength + 0.08f}, top),
        level == 3 ? 0.8f : 0.3f);
  // The bar, unlike the tables, is built up in stages: level 1 stops here, level 2 stops after the
  // three bottles on the counter, and level 3 runs through to the end. Anything added below this
  // line therefore appears on the higher levels only.
  if (level == 1) return;
  const float stools[] = {-0.6f, 0, 0.6f};
  for (float z : stools) {
    Part(look, "Panel", MeshShape::RoundedBox, {0.28f, 0.52f, z}, {0.04f, 0.62f, 0.5f},
         level == 3 ? Color::Hex(0xA8714C) : Lighter(kWood, 0.2f));
    GameObject* stool = Node(look, "Stool", {0.62f, 0, z});
    Part(stool, "Leg", MeshShape::Cylinder, {0, 0.36f, 0}, {0.05f, 0.72f, 0.05f}, level == 3 ? kGold : kCharcoal);
    Part(stool, "Ring", MeshShape::Torus, {0, 0.3f, 0}, {0.3f, 0.03f, 0.3f}, level == 3 ? kGold : kCharcoal);
    Part(stool, "Seat", MeshShape::Cylinder, {0, 0.74f, 0}, {0.36f, 0.08f, 0.36f}, level == 3 ? kMint : kCoral);
    // On the +x side, away from the counter, so the sitter faces the bar.
    if (level == 3) Part(stool, "Back", MeshShape::RoundedBox, {0.17f, 0.95f, 0}, {0.05f, 0.36f, 0.32f}, kMint);
  }
  const Color bottles[] = {Color::Hex(0x3FA34D), Color::Hex(0xC0392B), Color::Hex(0xE0A800),
                           Color::Hex(0x5BA8E6), Color::Hex(0x8E44AD), Color::Hex(0xFF7A5C)};
  // `at` is the bottom of the bottle. The body fills 0 to 0.22 and the neck continues from there
  // to 0.3, so callers pass just the surface height: 1.06 for the counter top, or a shelf's centre
  // plus half its thickness of 0.04.
  auto bottle = [&](GameObject* parent, Vec3 at, Color c) {
    Shiny(Part(parent, "Bottle", MeshShape::Cylinder, at + Vec3{0, 0.11f, 0}, {0.07f, 0.22f, 0.07f}, c), 0.8f);
    Part(parent, "Neck", MeshShape::Cylinder, at + Vec3{0, 0.26f, 0}, {0.03f, 0.08f, 0.03f}, c);
  };
  for (int i = 0; i < 3; ++i) bottle(look, {-0.1f, 1.06f, -0.75f + 0.1f * i}, bottles[i]);
  if (level == 2) return;
  // The cylinder's length lies along y until the turn about x lays it along the bar, which is why
  // 1.7 stands in the middle of the size.
  Shiny(Part(look, "Rail", MeshShape::Cylinder, {0.34f, 0.16f, 0}, {0.04f, kLength - 0.1f, 0.04f}, kGold, {90, 0, 0}),
        0.9f);
  for (float y : {1.65f, 2.1f}) {
    Part(look, "Shelf", MeshShape::Box, {-0.42f, y, 0}, {0.26f, 0.04f, kLength - 0.2f}, kDarkWood);
    // Six bottles run from z -0.65 to 0.65. The upper shelf, the one above y 2, starts three
    // colours later (3, 4, 5, 0, 1, 2), so no bottle stands directly over one of its own colour.
    for (int i = 0; i < 6; ++i)
      bottle(look, {-0.42f, y + 0.02f, -0.65f + 0.26f * i}, bottles[(i + (y > 2 ? 3 : 0)) % 6]);
  }
  for (float z : {-0.55f, 0.55f}) {
    Part(look, "Cord", MeshShape::Cylinder, {0.1f, 2.75f, z}, {0.015f, 0.5f, 0.015f}, kInk);
    Part(look, "Shade", MeshShape::Cone, {0.1f, 2.45f, z}, {0.3f, 0.2f, 0.3f}, kTeal);
    Glow(Part(look, "Bulb", MeshShape::Sphere, {0.1f, 2.33f, z}, {0.09f, 0.09f, 0.09f}, kBulb));
  }
}

// ---------------------------------------------------------------- trees

void LeafyTreeLook(GameObject* look, int level, Color blossom) {
  switch (level) {
    case 1:
      Part(look, "Soil", MeshShape::Disc, {0, 0.005f, 0}, {0.5f, 0.01f, 0.5f}, kInk);
      Part(look, "Trunk", MeshShape::Cylinder, {0, 0.35f, 0}, {0.07f, 0.7f, 0.07f}, kBark);
      Part(look, "Stake", MeshShape::Box, {0.1f, 0.4f, 0}, {0.03f, 0.8f, 0.03f}, kWood);
      Part(look, "Crown", MeshShape::Sphere, {0, 0.85f, 0}, {0.55f, 0.5f, 0.55f}, kSprout);
      break;
    case 2:
      Part(look, "Trunk", MeshShape::Cylinder, {0, 0.65f, 0}, {0.16f, 1.3f, 0.16f}, kBark);
      Part(look, "Crown", MeshShape::Sphere, {0, 1.65f, 0}, {1.2f, 1.0f, 1.2f}, kLeaf);
      // The side crowns overlap the main one and differ slightly in shade; in a single green the
      // spheres would merge into one blob.
      Part(look, "Crown", MeshShape::Sphere, {0.35f, 1.35f, -0.2f}, {0.8f, 0.7f, 0.8f}, Darker(kLeaf, 0.08f));
      Part(look, "Crown", MeshShape::Sphere, {-0.35f, 1.45f, 0.2f}, {0.8f, 0.7f, 0.8f}, Lighter(kLeaf, 0.1f));
      break;
    default: {
      Part(look, "Bed", MeshShape::Disc, {0, 0.008f, 0}, {1.5f, 0.012f, 1.5f}, Color::Hex(0x7FCB6A));
      Part(look, "Trunk", MeshShape::Cylinder, {0, 0.8f, 0}, {0.22f, 1.6f, 0.22f}, kBark);
      Part(look, "Crown", MeshShape::Sphere, {0, 2.0f, 0}, {1.5f, 1.25f, 1.5f}, kLeaf);
      Part(look, "Crown", MeshShape::Sphere, {0.45f, 1.65f, -0.25f}, {1.0f, 0.85f, 1.0f}, Darker(kLeaf, 0.08f));
      Part(look, "Crown", MeshShape::Sphere, {-0.45f, 1.75f, 0.25f}, {1.0f, 0.85f, 1.0f}, Lighter(kLeaf, 0.1f));
      Part(look, "Crown", MeshShape::Sphere, {0, 2.55f, 0.1f}, {0.8f, 0.6f, 0.8f}, Lighter(kLeaf, 0.05f));
      // Blossoms (or fruit) on the side the view sees.
      const Vec3 spots[] = {{-0.55f, 2.0f, -0.45f}, {0.1f, 2.3f, -0.62f}, {0.6f, 1.85f, -0.55f}, {-0.2f, 1.6f, -0.7f},
                            {0.4f, 2.55f, -0.3f},   {-0.5f, 2.5f, -0.2f}, {0.78f, 1.5f, -0.35f}, {-0.8f, 1.6f, -0.1f}};
      for (Vec3 s : spots) Part(look, "Blossom", MeshShape::Sphere, s, {0.16f, 0.16f, 0.16f}, blossom);
      for (int i = 0; i < 5; ++i) {
        // Five steps of 1.25 radians make 6.25, almost a full turn of 6.28, so the flowers form a
        // nearly even ring. Its radius of 0.62 stays inside the bed's 0.75.
        const float a = 1.25f * static_cast<float>(i) + 0.4f;
        Part(look, "Flower", MeshShape::Sphere, {0.62f * std::cos(a), 0.05f, 0.62f * std::sin(a)},
             {0.09f, 0.07f, 0.09f}, i % 2 ? kSunny : blossom);
      }
      break;
    }
  }
}

void PineLook(GameObject* look, int level) {
  struct Tier {
    // y is the height of the cone's centre, so neighbouring tiers overlap: the first tier of the
    // small tree spans 0.3 to 1.2 and the second 0.9 to 1.5.
    float y, width, height;
  };
  // Slightly higher than the lowest tier's base (0.4 against 0.3 at level 1, 0.6 against 0.55 at
  // level 2), so the trunk runs into the foliage without a gap.
  const float trunk = level == 1 ? 0.4f : 0.6f;
  Part(look, "Trunk", MeshShape::Cylinder, {0, trunk * 0.5f, 0},
       {level == 1 ? 0.1f : 0.18f, trunk, level == 1 ? 0.1f : 0.18f}, kBark);
  // A pine has two levels, as Levels in restaurant.cpp states, so whatever follows this block is
  // the final tree.
  if (level == 1) {
    for (Tier t : {Tier{0.75f, 0.9f, 0.9f}, Tier{1.2f, 0.6f, 0.6f}})
      Part(look, "Tier", MeshShape::Cone, {0, t.y, 0}, {t.width, t.height, t.width}, kPine);
    return;
  }
  int i = 0;
  // The counter advances once per tier and makes only the middle one lighter, which sets the three
  // cones apart.
  for (Tier t : {Tier{1.1f, 1.5f, 1.1f}, Tier{1.7f, 1.15f, 0.95f}, Tier{2.25f, 0.75f, 0.8f}})
    Part(look, "Tier", MeshShape::Cone, {0, t.y, 0}, {t.width, t.height, t.width},
         i++ % 2 ? Lighter(kPine, 0.1f) : kPine);
  for (Vec3 s : {Vec3{0.4f, 0.8f, -0.45f}, Vec3{-0.3f, 1.45f, -0.38f}, Vec3{0.2f, 2.0f, -0.28f}})
    Part(look, "Cone", MeshShape::Capsule, s, {0.07f, 0.13f, 0.07f}, kBark);
}

// ---------------------------------------------------------------- people and movers

GameObject* SeatedFigure(GameObject* parent, std::string name, Vec3 at, Color shirt, Color hair) {
  // The origin is the seat's surface, not the floor, and the figure looks toward -z. The shins end
  // at -0.4, so on the seat height of 0.48 used by Guests the feet come to 0.08 above the floor.
  GameObject* guest = Node(parent, std::move(name), at);
  Part(guest, "Body", MeshShape::Capsule, {0, 0.3f, 0.03f}, {0.3f, 0.52f, 0.22f}, shirt);
  Part(guest, "Head", MeshShape::Sphere, {0, 0.7f, 0}, {0.26f, 0.26f, 0.26f}, kSkin);
  Part(guest, "Hair", MeshShape::Sphere, {0, 0.78f, 0.03f}, {0.28f, 0.16f, 0.27f}, hair);
  // One offset places every paired part: the eyes at 0.055, the legs at 1.5 times that (0.0825)
  // and the arms at 3.5 times (about 0.19). Changing it moves all of them.
  for (float x : {-0.055f, 0.055f}) {
    Part(guest, "Eye", MeshShape::Sphere, {x, 0.71f, -0.12f}, {0.035f, 0.035f, 0.02f}, kInk);
    // Laid along z, the thigh reaches forward to -0.33, where the upright shin at -0.32 takes over
    // as the bent knee.
    Part(guest, "Thigh", MeshShape::Capsule, {x * 1.5f, 0.06f, -0.15f}, {0.11f, 0.36f, 0.11f}, kInk, {90, 0, 0});
    Part(guest, "Shin", MeshShape::Capsule, {x * 1.5f, -0.2f, -0.32f}, {0.1f, 0.4f, 0.1f}, kInk);
    Part(guest, "Arm", MeshShape::Capsule, {x * 3.5f, 0.33f, -0.12f}, {0.09f, 0.34f, 0.09f}, shirt, {70, 0, 0});
  }
  Part(guest, "Smile", MeshShape::Box, {0, 0.65f, -0.125f}, {0.06f, 0.015f, 0.01f}, kCoral);
  return guest;
}

GameObject* Car(GameObject* parent, Vec3 at) {
  // The origin is at road level and the nose points to +z, where the headlights are. That agrees
  // with the first stretch of the route in Movers, which leads from z 3 up to 10.1.
  GameObject* car = Node(parent, "Car", at);
  const Color paint = Color::Hex(0xE8574A);
  Shiny(Part(car, "Body", MeshShape::RoundedBox, {0, 0.36f, 0}, {0.9f, 0.34f, 1.7f}, paint), 0.7f);
  Shiny(Part(car, "Cabin", MeshShape::RoundedBox, {0, 0.66f, -0.08f}, {0.78f, 0.32f, 0.9f}, Color::Hex(0xBFE6FF)),
        0.9f);
  Shiny(Part(car, "Roof", MeshShape::RoundedBox, {0, 0.84f, -0.08f}, {0.8f, 0.06f, 0.78f}, paint), 0.7f);
  for (float x : {-0.44f, 0.44f})
    for (float z : {-0.55f, 0.55f}) {
      // Turned about z so that the axle lies along x. The centre's height of 0.17 is half the 0.34
      // diameter, so the tyre just touches the ground.
      Part(car, "Wheel", MeshShape::Cylinder, {x, 0.17f, z}, {0.34f, 0.14f, 0.34f}, Color::Hex(0x2B2B2B), {0, 0, 90});
      // The factor pushes the hub to x 0.515, just past the tyre's outer face at 0.51; at the
      // wheel's own x it would be buried inside.
      Part(car, "Hub", MeshShape::Cylinder, {x * 1.17f, 0.17f, z}, {0.14f, 0.02f, 0.14f}, kChrome, {0, 0, 90});
    }
  for (float x : {-0.3f, 0.3f}) {
    Glow(Part(car, "Headlight", MeshShape::Sphere, {x, 0.4f, 0.85f}, {0.12f, 0.1f, 0.04f}, kBulb));
    Glow(Part(car, "Taillight", MeshShape::Box, {x, 0.42f, -0.85f}, {0.14f, 0.07f, 0.02f}, Color::Hex(0xFF3B30)), 0.8f);
  }
  return car;
}

GameObject* Cloud(GameObject* parent, Vec3 at) {
  GameObject* cloud = Node(parent, "Cloud", at);
  struct Puff {
    Vec3 at, size;
  };
  // The first puff sits on the origin and the other four overlap it, so the cloud stays in one
  // piece around the point that moves along the route.
  const Puff puffs[] = {{{0, 0, 0}, {1.7f, 1.05f, 1.3f}},
                        {{-0.95f, -0.12f, 0}, {1.15f, 0.8f, 1.0f}},
                        {{0.95f, -0.08f, 0.1f}, {1.25f, 0.9f, 1.05f}},
                        {{0.3f, 0.45f, 0}, {0.95f, 0.75f, 0.85f}},
                        {{-0.45f, 0.36f, 0.2f}, {0.85f, 0.7f, 0.8f}}};
  for (const Puff& p : puffs) Glow(Part(cloud, "Puff", MeshShape::Sphere, p.at, p.size, Color(1, 1, 1, 0.92f)), 0.35f);
  return cloud;
}

}  // namespace bistrova::content::restaurant
