#pragma once
// The shared make-up of a customer: a figure standing on y 0 and facing +z, with named
// parts that the animation clips move:
//   "Rig"                 whole-body bob, hops and sway
//   "Rig/LegL", "LegR"    hip pivots
//   "Rig/Body"            torso (clothes go here)
//   "Rig/ArmL", "ArmR"    shoulder pivots, the hands at the end hold the sandwich
//   "Rig/Head"            neck pivot; "Skull" is the head's centre, "Faces" the four faces
// Face g (child g of "Faces") is the face for grade g; every face has its mouth as child 0
// and its eyes as child 1 (face 1's eyes carry the blinking animator), brows as child 2.
#include <functional>
#include <string>

#include "platform/animator.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/render.h"

namespace bistrova::content {

struct Figure;

// The parts of one built customer.
struct Rig {
  const Figure* figure = nullptr;
  GameObject* root = nullptr;
  GameObject* rig = nullptr;
  GameObject* body = nullptr;
  GameObject* head = nullptr;
  GameObject* skull = nullptr;  // at the head's centre
  GameObject* armL = nullptr;
  GameObject* armR = nullptr;
  GameObject* legL = nullptr;
  GameObject* legR = nullptr;
};

struct Figure {
  std::string name;
  // Proportions in metres.
  float hip = 0.8f;  // top of the legs
  float shoulder = 1.3f;
  float shoulderX = 0.2f;
  float armLength = 0.48f;
  float armThickness = 0.1f;
  float legThickness = 0.13f;
  float legX = 0.09f;
  float torsoDepth = 0.24f;
  float headRadius = 0.16f;
  float neck = 0.04f;  // from the shoulders up to the head's pivot
  // Rest pose and temper.
  Vec3 headRest{};
  float armOut = 5;  // degrees the arms hang away from the body
  float bounce = 1;  // height of hops and bobs
  float tempo = 1;   // speed of the reactions
  // Colours.
  Color skin;
  Color top;
  Color bottom;
  Color shoes;
  Color hair;
  Color eyes = Color::Hex(0x2B1D16);
  Color mouth = Color::Hex(0x8A3A2E);
  Color cheeks = Color::Hex(0xFF9AA2, 0.85f);
  // Clothes, hair and props, added to the finished rig.
  std::function<void(Rig&)> dress;
};

// Builds the figure under root: the parts, the faces (face 1 shown), the animator with
// the customer's controller and the face controller.
void BuildCustomer(GameObject& root, const Figure& figure, const AnimatorControllerPtr& controller);

// The customer's animation graph, driven by "stateNum" and "IdleNum".
AnimatorControllerPtr CustomerController(const Figure& figure);
// The blink of the waiting face's eyes ("EyeL", "EyeR"), on the "blink" trigger.
AnimatorControllerPtr EyeController();

// Where the hands meet the serving board when the customer holds the sandwich.
inline constexpr float kHandsY = 1.0f;
inline constexpr float kBoardHalfWidth = 0.3f;

// Arm angles of the holding pose: how far forward (x) and outward (z, degrees).
Vec2 HoldAngles(const Figure& figure);

// --- small builders for dress functions

// A point on the head's surface at (x, y) from its centre, lifted by lift.
Vec3 OnHead(float radius, float x, float y, float lift = 0);
// A primitive on the head's surface (head of the given radius centred on parent), turned
// with the surface and then rolled in its plane.
GameObject* OnHeadSolid(GameObject* parent, const char* name, MeshShape shape, float radius, float x, float y,
                        float lift, Vec3 size, Color color, float roll = 0);

}  // namespace bistrova::content
