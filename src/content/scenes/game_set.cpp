// The working set of the game scene: the main camera and its stations, the plate with its
// dish layouts, the chopping board set, the serving boards, the victory effects and the
// customer holders.
#include <vector>

#include "content/scenes/game_parts.h"
#include "content/scenes/kit.h"
#include "content/scenes/plate_canvas.h"
#include "content/stage/chop_board.h"
#include "platform/camera.h"
#include "platform/particles.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/screen_layout.h"

namespace bistrova::content {

namespace {

using namespace kit;
using namespace kit::palette;

struct Pose {
  const char* name;
  Vec3 position;
  Vec3 euler;
};

// World poses (the station holder sits at the origin).
constexpr Pose kStations[] = {
    {"PlateView", {0, 2.74f, -1.57f}, {58, 0, 0}},  // 0 stage one, over the plate
    {"BoardView", {0, 2.83f, -0.89f}, {62, 0, 0}},  // 1 stage two, plate and board
    {"CutView", {0, 1.6f, -1.52f}, {25, 0, 0}},     // 2 stage three, low over the board: the filling shows
    {"BuildView", {0, 6.2f, -2.2f}, {52, 0, 0}},    // 3 the shop floor from above
    {"MainView", {0, 1.75f, -1.25f}, {10, 0, 0}},   // 4 counter, queue and menu
    {"SkinView", {0, 2.6f, -2.0f}, {9, 0, 0}},      // 5 the whole shop for the skin shop
    {"ServeView", {0, 2.05f, -1.05f}, {18, 0, 0}},  // 6 the front customer and the board
    {"HandOver", {0, 0, 0}, {0, 0, 0}},             // 7 holder of the plate's path
    {"InHands", {0, 1.0f, 0.32f}, {0, 0, 0}},       // 8 the sandwich's pose in a customer's hands
    {"Unused", {0, 0, 0}, {0, 0, 0}},               // 9
    {"SettledView", {0, 1.9f, -0.25f}, {9, 0, 0}},  // 10 the customer with the sandwich
};

constexpr Vec3 kPlateHome{0, 1.06f, 0};
// The plate hops back to make room for the board.
constexpr Vec3 kPlatePath[] = {{0, 1.3f, 0.22f}, {0, 1.06f, 0.42f}};
// Where the work sets stand: the board slides in to z 0 of this space.
constexpr Vec3 kAllModelAt{0, 0, -0.3f};
constexpr float kCounterTop = 1.05f;

// Dish spots on the plate, for 2, 3, 4 and 5 dishes.
const std::vector<std::vector<Vec2>>& DishLayouts() {
  static const std::vector<std::vector<Vec2>> layouts = {
      {{-0.24f, 0}, {0.24f, 0}},
      {{-0.26f, 0.12f}, {0.26f, 0.12f}, {0, -0.14f}},
      {{-0.22f, 0.14f}, {0.22f, 0.14f}, {-0.22f, -0.14f}, {0.22f, -0.14f}},
      {{-0.33f, 0.14f}, {0, 0.14f}, {0.33f, 0.14f}, {-0.17f, -0.14f}, {0.17f, -0.14f}},
  };
  return layouts;
}
constexpr float kDishHeight = 0.038f;

// Stage one's view on a screen that shows the world smaller than a 9:16 phone does (a
// landscape window, a tablet): the camera comes closer, so each dish is at least as large
// on the screen as on the phone, and looks at the plate from where it stands in the room
// between the step bar and the ingredient panel. The phone keeps the authored pose.
class PlateViewFraming : public Behaviour {
 public:
  Vec3 authored;  // the station's pose on a phone

  void Update() override {
    const Camera* camera = Camera::main();
    if (!camera) return;
    const Engine& engine = Engine::Current();
    const float dp = screen_layout::PixelsPerDp(engine.screenWidth(), engine.screenHeight());
    const float k = camera->focalPixels() / dp / kPhoneFocalDp;
    if (!(k < 1)) {
      gameObject()->SetLocalPosition(authored);
      return;
    }
    // The middle of the free room, and the ray through it at the station's own angle.
    const PixelRect area = SafeArea::Of(engine);
    const float scale = PlateCanvasScale(area.width, area.height);
    const float panelTop = (area.width > area.height ? kFoodPanelWideY : kFoodPanelY) + kFoodPanelHeight * 0.5f;
    const float low = area.y + panelTop * scale, high = area.y + area.height - kStepBarBottom * scale;
    const PixelRect view = camera->viewRect();
    const float focal = camera->focalPixels();
    const Vec3 ray = Vec3{0, ((low + high) * 0.5f - (view.y + view.height * 0.5f)) / focal, 1}.Normalized();
    const float distance = Distance(authored, kPlateMiddle) * k;
    gameObject()->SetLocalPosition(kPlateMiddle - gameObject()->rotation() * ray * distance);
  }

 private:
  // The focal length in dp of a 540 x 960 phone's whole screen (no banner over stage one).
  static constexpr float kPhoneFocalDp = 602;
  // The dishes with their labels, as the view frames them.
  static constexpr Vec3 kPlateMiddle{0, 1.16f, 0};
};

GameObject* Stations() {
  GameObject* camAngle = GameObject::Create("CamAngle");
  for (const Pose& p : kStations) Node(camAngle, p.name, p.position, p.euler);
  camAngle->GetChild(0)->AddComponent<PlateViewFraming>()->authored = kStations[0].position;
  GameObject* path = camAngle->GetChild(7);
  Node(path, "PathPoint0", kPlatePath[0]);
  Node(path, "PathPoint1", kPlatePath[1]);
  return camAngle;
}

GameObject* MainCamera() {
  const Pose& main = kStations[4];
  GameObject* o = Node(nullptr, "Main Camera", main.position, main.euler);
  auto* camera = o->AddComponent<Camera>();
  camera->fieldOfView = 56;
  // Framed for a 9:16 phone: a taller window sees more above and below, a wider one more
  // of the restaurant at the sides.
  camera->designAspect = 9.0f / 16.0f;
  camera->fitSafeArea = true;
  camera->nearClipPlane = 0.05f;
  camera->farClipPlane = 120;
  camera->backgroundColor = Color::Hex(0xFFE9C9);
  return o;
}

GameObject* Plate() {
  GameObject* plate = Node(nullptr, "Plate", kPlateHome);
  MeshRenderer* tray = AddMesh(plate, MeshShape::RoundedBox, {1.0f, 0.04f, 0.62f}, Color::Hex(0xE9C08F));
  tray->glossiness = 0.2f;
  // Shown when an order starts.
  plate->SetActive(false);
  return plate;
}

void PlateLayouts(GameObject* allModel) {
  GameObject* root = Node(allModel, "PlatePos", kPlateHome - kAllModelAt);
  const auto& layouts = DishLayouts();
  for (size_t k = 0; k < layouts.size(); ++k) {
    GameObject* layout = Node(root, "Dishes" + std::to_string(k + 2));
    for (size_t i = 0; i < layouts[k].size(); ++i)
      Node(layout, "Spot" + std::to_string(i), {layouts[k][i].x, kDishHeight, layouts[k][i].y});
  }
}

// One board per skin, in skin order.
void ServingBoards(GameObject* allModel) {
  GameObject* boards = Node(allModel, "SettlePallet", {0, kCounterTop - 0.01f, 0.75f});
  struct Look {
    MeshShape shape;
    Color face;
    Color rim;
  };
  const Look looks[] = {
      {MeshShape::Cylinder, Color::Hex(0xD9A066), Color::Hex(0xB5773F)},    // oak
      {MeshShape::Cylinder, Color::Hex(0xFFFFFF), Color::Hex(0x5BA8E6)},    // blue rim china
      {MeshShape::Cylinder, Color::Hex(0xFFD6E0), Color::Hex(0xFF8FB1)},    // strawberry
      {MeshShape::RoundedBox, Color::Hex(0x4A4F57), Color::Hex(0x2E3238)},  // slate
      {MeshShape::Cylinder, Color::Hex(0xCDEFC2), Color::Hex(0x6DBE5A)},    // mint
      {MeshShape::RoundedBox, Color::Hex(0xF7F1EA), Color::Hex(0xC9BFB3)},  // marble
      {MeshShape::Cylinder, Color::Hex(0xFFE08A), Color::Hex(0xE0A800)},    // gold
      {MeshShape::RoundedBox, Color::Hex(0xFF9B7A), Color::Hex(0xFFF4E0)},  // picnic
      {MeshShape::Cylinder, Color::Hex(0xD9C6FF), Color::Hex(0x9A7BE0)},    // lavender
  };
  int index = 0;
  for (const Look& look : looks) {
    GameObject* board = Node(boards, "Pallet" + std::to_string(index++));
    const bool round = look.shape == MeshShape::Cylinder;
    const Vec3 rimSize = round ? Vec3{0.62f, 0.03f, 0.62f} : Vec3{0.66f, 0.03f, 0.44f};
    const Vec3 faceSize = round ? Vec3{0.54f, 0.032f, 0.54f} : Vec3{0.6f, 0.032f, 0.38f};
    AddMesh(board, look.shape, rimSize, look.rim)->glossiness = 0.4f;
    Solid(board, "Face", look.shape, {0, 0.004f, 0}, faceSize, look.face)->GetComponent<MeshRenderer>()->glossiness =
        0.5f;
    board->SetActive(false);
  }
  boards->SetActive(false);
}

void WinEffect(GameObject* allModel) {
  GameObject* effect = Node(allModel, "winEffect", {0, 1.45f, 0.9f});
  constexpr Color kFadesTo(0.45f, 0.85f, 1.0f, 0);
  constexpr BurstLook kConfetti[] = {
      {60, 1.4f, 3.2f, 35, 3.0f, 0.05f, Color::Hex(0xFFD45C), kFadesTo},
      {60, 1.4f, 3.2f, 35, 3.0f, 0.05f, Color::Hex(0xFF8FB1), kFadesTo},
  };
  for (int i = 0; i < 2; ++i) {
    GameObject* burst = Node(effect, i == 0 ? "ConfettiLeft" : "ConfettiRight", {i == 0 ? -0.7f : 0.7f, 0, 0},
                             {0, 0, i == 0 ? -20.0f : 20.0f});
    AddBurst(burst, kConfetti[i]);
  }
}

// The queue stands across the counter facing the camera; its holders turn half round so
// that a customer's own forward is towards the street door on the right.
void CustomerHolders(GameSet& set) {
  set.customer = Node(nullptr, "Customer", {}, {0, 180, 0});
  set.customerPos = Node(nullptr, "CustomerPos", {}, {0, 180, 0});
  const Vec3 spots[] = {{0, 0, -1.8f}, {0.55f, 0, -2.6f}, {1.0f, 0, -3.4f}, {1.45f, 0, -4.2f}};
  for (int i = 0; i < 4; ++i) Node(set.customerPos, "Pos" + std::to_string(i), spots[i]);
}

}  // namespace

GameSet BuildGameSet() {
  GameSet set;
  set.mainCamera = MainCamera();
  set.camAngle = Stations();
  set.plate = Plate();
  set.allModel = Node(nullptr, "allModel", kAllModelAt);
  PlateLayouts(set.allModel);
  BuildChopBoard(set);
  ServingBoards(set.allModel);
  WinEffect(set.allModel);
  CustomerHolders(set);
  return set;
}

}  // namespace bistrova::content
