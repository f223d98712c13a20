// What the renderer is given to draw, from scenes driven through the engine's frames.
#include "app/window/draw_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/window/mesh_drawables.h"
#include "app/window/scene_drawables.h"
#include "platform/ui/widgets.h"

namespace bistrova::window {
namespace {

// The two watchers live as long as the fixture, so a test that calls Collect several times also
// checks what they carry over from one frame to the next. GoogleTest makes a new fixture for each
// test, so nothing passes between tests.
class DrawListTest : public ::testing::Test {
 protected:
  DrawListTest() : engine(Config()) {}
  // Static because the constructor calls it before any member exists. The expected positions below
  // rest on this size: its centre is 540, 960.
  static EngineConfig Config() {
    EngineConfig c;
    c.screenWidth = 1080;
    c.screenHeight = 1920;
    return c;
  }
  // Has to be called with a BuildScope open. Anchors and position stay at their defaults, which
  // centre the element on its parent; the clip rectangle expected further down depends on that.
  GameObject* Ui(const char* name, GameObject* parent, Vec2 size = {100, 100}) {
    GameObject* o = GameObject::Create(name, parent);
    o->rect().sizeDelta = size;
    return o;
  }
  // Leaves the render mode alone, since a new canvas is a screen-space one by default.
  GameObject* ScreenCanvas(const char* name, int order) {
    GameObject* o = GameObject::Create(name);
    o->AddComponent<Canvas>()->sortingOrder = order;
    return o;
  }
  std::vector<std::string> Names(const CanvasItem& c) {
    std::vector<std::string> out;
    for (const UiItem& i : c.items) out.push_back(i.component->gameObject()->name);
    return out;
  }
  // The tree walk's list; the renderer's, from what its watchers keep, must be the same.
  DrawList Collect() {
    // The frame is stepped once and then read twice, so a difference between the lists comes from
    // the way they were gathered and not from the scene moving on. The list returned is the tree
    // walk's; the kept one is checked here and dropped.
    engine.Step(1.0f / 60);
    DrawList list, fromKept;
    CollectDrawList(engine, list);
    // Both watchers must catch up with this frame before the second list is built from them.
    scene.Update(engine);
    meshes.Update(engine);
    CollectDrawList(engine, fromKept, &meshes, &scene);
    ExpectSame(list, fromKept);
    return list;
  }
  // Compares by pointer which things are drawn, and for canvases and their items in what order;
  // matrices, tints and clips are left to the tests. The ASSERT macros need a void function, and a
  // failed one leaves just this function, so the calling test goes on.
  static void ExpectSame(const DrawList& a, const DrawList& b) {
    EXPECT_EQ(a.light.found, b.light.found);
    EXPECT_EQ(a.light.enabled, b.light.enabled);
    EXPECT_EQ(a.light.color, b.light.color);
    EXPECT_EQ(a.particles, b.particles);
    auto renderers = [](const DrawList& d) {
      std::vector<const MeshRenderer*> out;
      for (const MeshItem& m : d.meshes) out.push_back(m.renderer);
      std::sort(out.begin(), out.end());  // the kept list has an order of its own
      return out;
    };
    EXPECT_EQ(renderers(a), renderers(b));
    // Pointers to members let both canvas lists go through the same checks. Nothing is sorted
    // here, unlike the meshes, because order decides what is drawn on top.
    for (auto list : {&DrawList::worldCanvases, &DrawList::screenCanvases}) {
      ASSERT_EQ((a.*list).size(), (b.*list).size());
      for (size_t i = 0; i < (a.*list).size(); ++i) {
        EXPECT_EQ((a.*list)[i].canvas, (b.*list)[i].canvas) << i;
        ASSERT_EQ((a.*list)[i].items.size(), (b.*list)[i].items.size()) << i;
        for (size_t k = 0; k < (a.*list)[i].items.size(); ++k)
          EXPECT_EQ((a.*list)[i].items[k].component, (b.*list)[i].items[k].component) << i << "/" << k;
      }
    }
  }

  // Declared before the watchers, so it is built first and destroyed after them.
  Engine engine;
  MeshDrawables meshes;
  SceneDrawables scene;
};

TEST_F(DrawListTest, CanvasesSortByOrderThenHierarchyAndElementsDrawParentsFirst) {
  {
    Engine::BuildScope scope(engine);
    // A and C share order 5 with B between them at 0, so the expected B, A, C needs both the sort
    // by order and the tie settled by hierarchy.
    GameObject* a = ScreenCanvas("A", 5);
    GameObject* b = ScreenCanvas("B", 0);
    GameObject* c = ScreenCanvas("C", 5);
    GameObject* w = GameObject::Create("W");
    w->AddComponent<Canvas>()->renderMode = CanvasMode::WorldSpace;
    Ui("w1", w)->AddComponent<Image>();
    for (GameObject* root : {a, b, c}) {
      GameObject* panel = Ui((root->name + "panel").c_str(), root);
      panel->AddComponent<Image>();
      Ui((root->name + "label").c_str(), panel)->AddComponent<Text>();
      Ui((root->name + "icon").c_str(), root)->AddComponent<Image>();
    }
  }
  DrawList list = Collect();
  ASSERT_EQ(list.screenCanvases.size(), 3u);
  EXPECT_EQ(list.screenCanvases[0].canvas->gameObject()->name, "B");
  EXPECT_EQ(list.screenCanvases[1].canvas->gameObject()->name, "A");
  EXPECT_EQ(list.screenCanvases[2].canvas->gameObject()->name, "C");
  // The label is a child of the panel, so it comes before the icon, which is the root's next
  // child: the walk goes down before it goes across.
  EXPECT_EQ(Names(list.screenCanvases[1]), (std::vector<std::string>{"Apanel", "Alabel", "Aicon"}));
  ASSERT_EQ(list.worldCanvases.size(), 1u);
  EXPECT_EQ(Names(list.worldCanvases[0]), (std::vector<std::string>{"w1"}));
  // Screen canvases are laid out in pixels: the root's centre is the screen's.
  const Mat4& m = list.screenCanvases[0].items[0].matrix;
  EXPECT_FLOAT_EQ(m.at(0, 3), 540);
  EXPECT_FLOAT_EQ(m.at(1, 3), 960);
}

TEST_F(DrawListTest, InactiveObjectsDisabledComponentsAndSwitchedOffCanvasesAreLeftOut) {
  // Kept outside the scope because they are switched off after building, each in its own way:
  // object, component, whole canvas, and a child of a visible mesh.
  GameObject *hiddenPanel, *offImage, *offCanvas, *box, *hiddenBox;
  {
    Engine::BuildScope scope(engine);
    GameObject* canvas = ScreenCanvas("UI", 0);
    hiddenPanel = Ui("hidden", canvas);
    hiddenPanel->AddComponent<Image>();
    Ui("child of hidden", hiddenPanel)->AddComponent<Text>();
    offImage = Ui("off", canvas);
    offImage->AddComponent<Image>();
    Ui("shown", canvas)->AddComponent<Image>();
    offCanvas = ScreenCanvas("Off", 1);
    Ui("under off canvas", offCanvas)->AddComponent<Image>();
    box = GameObject::Create("Box");
    box->AddComponent<MeshRenderer>();
    hiddenBox = GameObject::Create("Hidden box", box);
    hiddenBox->AddComponent<MeshRenderer>();
  }
  hiddenPanel->SetActive(false);
  offImage->GetComponent<Image>()->SetEnabled(false);
  offCanvas->GetComponent<Canvas>()->SetEnabled(false);
  hiddenBox->SetActive(false);
  DrawList list = Collect();
  // A switched-off canvas is missing from the list altogether; it does not stay as an entry
  // without items.
  ASSERT_EQ(list.screenCanvases.size(), 1u);
  EXPECT_EQ(Names(list.screenCanvases[0]), (std::vector<std::string>{"shown"}));
  ASSERT_EQ(list.meshes.size(), 1u);
  EXPECT_EQ(list.meshes[0].renderer->gameObject(), box);

  // By now the watcher has kept this renderer from the first Collect, so this checks that it lets
  // go of it again.
  box->GetComponent<MeshRenderer>()->SetEnabled(false);
  EXPECT_TRUE(Collect().meshes.empty());
}

TEST_F(DrawListTest, DisabledButtonsCarryTheirTintAndMasksCutTheirChildren) {
  Button* button;
  GameObject* list;
  {
    Engine::BuildScope scope(engine);
    GameObject* canvas = ScreenCanvas("UI", 0);
    GameObject* b = Ui("Button", canvas);
    b->AddComponent<Image>();
    button = b->AddComponent<Button>();
    list = Ui("List", canvas, {200, 100});
    list->AddComponent<RectMask2D>();
    GameObject* inner = Ui("Inner", list, {400, 400});
    inner->AddComponent<RectMask2D>();
    Ui("Row", inner, {50, 50})->AddComponent<Image>();
  }
  button->SetInteractable(false);
  DrawList d = Collect();
  const auto& items = d.screenCanvases.at(0).items;
  // One item is the button's image and the other the row. The button and the two masks add none of
  // their own.
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].tint, button->disabledColor);
  EXPECT_FALSE(items[0].clipped);
  // The inner mask is larger; the outer one is what cuts (screen pixels, canvas scale 1).
  ASSERT_TRUE(items[1].clipped);
  // The outer mask is 200 by 100 around 540, 960, which gives x from 440 to 640 and y from 910 to
  // 1010, written as both minimums and then both maximums. The inner one would reach from 340 to
  // 740 and from 760 to 1160, so the intersection is the outer rectangle.
  EXPECT_EQ(items[1].clip, (Vec4{440, 910, 640, 1010}));

  button->SetInteractable(true);
  EXPECT_EQ(Collect().screenCanvases.at(0).items[0].tint, button->normalColor);
}

TEST_F(DrawListTest, TheLightIsMainLightEvenWhenSwitchedOff) {
  GameObject* sun;
  {
    Engine::BuildScope scope(engine);
    // Made first, so that taking the first light found would give the wrong one; the name is what
    // counts.
    GameObject::Create("Lamp")->AddComponent<Light>();
    sun = GameObject::Create("MainLight");
    Light* l = sun->AddComponent<Light>();
    l->intensity = 0.5f;
    l->color = {1, 0.8f, 0.6f};
    l->ambient = {0.2f, 0.3f, 0.4f};
    sun->SetEulerAngles({90, 0, 0});  // shining straight down
  }
  LightSetup l = Collect().light;
  ASSERT_TRUE(l.found && l.enabled);
  EXPECT_NEAR(l.towardsLight.y, 1.0f, 1e-5f);
  // Colour times intensity: 1, 0.8 and 0.6 halved. The ambient checked below is not scaled.
  EXPECT_EQ(l.color, (Color{0.5f, 0.4f, 0.3f, 1}));
  sun->GetComponent<Light>()->SetEnabled(false);
  l = Collect().light;
  EXPECT_TRUE(l.found);
  EXPECT_FALSE(l.enabled);
  EXPECT_EQ(l.ambient, (Color{0.2f, 0.3f, 0.4f, 1}));
  sun->SetActive(false);
  l = Collect().light;
  EXPECT_TRUE(l.found) << "an inactive MainLight still sets the ambient";
  EXPECT_FALSE(l.enabled);
}

// The renderer's kept canvases, particles and light follow the tree as it changes: what
// comes after the first frame, a canvas moved into another (drawn as part of it), equal
// canvases turned round, bursts on and inside canvases, and a new MainLight once the old
// one is gone. Collect checks each against the walk of the whole tree.
TEST_F(DrawListTest, TheKeptCanvasesParticlesAndLightFollowTheTree) {
  GameObject *a, *b, *c, *sun;
  {
    Engine::BuildScope scope(engine);
    a = ScreenCanvas("A", 0);
    Ui("a1", a)->AddComponent<Image>();
    b = ScreenCanvas("B", 0);
    Ui("b1", b)->AddComponent<Image>();
    sun = GameObject::Create("MainLight");
    sun->AddComponent<Light>();
  }
  // This first frame fills the watchers, so everything after it tests how they follow changes.
  DrawList d = Collect();
  ASSERT_EQ(d.screenCanvases.size(), 2u);
  EXPECT_EQ(d.screenCanvases[0].canvas->gameObject(), a);
  {
    Engine::BuildScope scope(engine);
    c = ScreenCanvas("C", 0);
    GameObject* burst = GameObject::Create("Burst");
    burst->AddComponent<ParticleSystem>()->Play();
    GameObject* inCanvas = Ui("Sparks", c);
    inCanvas->AddComponent<ParticleSystem>()->Play();
    // A second MainLight while the first still exists. It comes into play once the sun is
    // destroyed.
    GameObject* lamp = GameObject::Create("MainLight", c);
    lamp->AddComponent<Light>()->intensity = 0.25f;
  }
  d = Collect();
  EXPECT_EQ(d.particles.size(), 1u) << "the burst inside a canvas is one of its items";
  EXPECT_EQ(d.screenCanvases.size(), 3u);

  // All three canvases have order 0, so moving B to the front of the roots is enough to put it
  // first.
  b->SetSiblingIndex(0);
  d = Collect();
  EXPECT_EQ(d.screenCanvases[0].canvas->gameObject(), b);

  c->SetParent(a);
  d = Collect();
  ASSERT_EQ(d.screenCanvases.size(), 2u) << "a canvas inside another is drawn as part of it";

  // Two frames pass before the light is read, and Collect compares the kept list with the walk in
  // both, so the frame right after the call is covered too.
  Destroy(sun);
  d = Collect();
  d = Collect();
  EXPECT_TRUE(d.light.found) << "the MainLight inside the canvas";
  // The lamp's colour was left at its default, white, so its intensity of 0.25 appears in all
  // three channels. By now it sits two canvases deep, as C has moved into A.
  EXPECT_EQ(d.light.color, (Color{0.25f, 0.25f, 0.25f, 1}));
}

}  // namespace
}  // namespace bistrova::window
