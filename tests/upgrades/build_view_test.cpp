// What the build view shows around its upgrade buttons: the price tags, where a bubble
// opens, the fixed interface they keep clear of, and the new look a purchase reveals.
#include <string>
#include <vector>

#include "platform/render.h"
#include "platform/screen_layout.h"
#include "platform/ui/pressables.h"
#include "upgrades/price_tag.h"
#include "upgrades/spread_buttons.h"
#include "upgrades_support.h"

namespace bistrova::build_testing {
namespace {

using BuildView = GameScene;

// The screen rectangle a build-view element covers (its corners through the camera).
PixelRect WorldRect(const GameObject& o) {
  const Vec2 size = o.rectSize();
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (int i = 0; i < 4; ++i) {
    const Vec3 corner{((i & 1) - 0.5f) * size.x, (((i >> 1) & 1) - 0.5f) * size.y, 0};
    const Vec3 s = Camera::main()->WorldToScreenPoint(o.TransformPoint(corner));
    x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect InterfaceRect(const GameObject& o) {
  const Vec2 size = o.rectSize();
  const Vec3 s = o.lossyScale(), p = o.position();
  return {p.x - size.x * s.x * 0.5f, p.y - size.y * s.y * 0.5f, size.x * s.x, size.y * s.y};
}

bool Overlap(const PixelRect& a, const PixelRect& b) {
  return std::min(a.right(), b.right()) - std::max(a.x, b.x) > 1 && std::min(a.top(), b.top()) - std::max(a.y, b.y) > 1;
}

TEST_F(BuildView, EveryButtonShowsTheNextLevelsPriceGreyWhileTheCoinsFallShort) {
  Boot();
  prefs().SetInt("bar", 2);
  record().coinNum = 2000;
  OpenBuildView();
  session().RunFor(0.1f);
  struct Case {
    const char* item;
    const char* price;
    bool affordable;
  };
  for (const Case& c : {Case{"table1", "1500", true}, Case{"bar", "2500", false}, Case{"table0", "2000", true}}) {
    SCOPED_TRACE(c.item);
    const GameObject* tag = UpgradeButton(c.item)->FindChild("Tag");
    ASSERT_NE(tag, nullptr);
    const auto* priceTag = tag->GetComponent<PriceTag>();
    EXPECT_EQ(priceTag->price->text, c.price);
    EXPECT_EQ(priceTag->shownAffordable(), c.affordable);
    EXPECT_EQ(priceTag->face->color, c.affordable ? priceTag->affordable : priceTag->dear);
  }
  // A reader hears what a button builds and what it costs, not the price alone; the open
  // bubble, what a press on it does.
  TapOn(UpgradeButton("table1"));
  session().RunFor(0.6f);
  const auto nameOf = [&](const GameObject* o) {
    for (const PressableElement& e : PressableElements(engine()))
      if (e.object.get() == o) return e.name;
    return std::string("(not listed)");
  };
  EXPECT_EQ(nameOf(UpgradeButton("table1")), "Teal table · 1500");
  EXPECT_EQ(nameOf(UpgradeButton("table1")->GetChild(0)), "Build · Teal table · 1500");
  EXPECT_EQ(nameOf(UpgradeButton("bar")), "Bar counter · 2500");
  // The coins change: the tags follow.
  record().coinNum = 2500;
  session().Step();
  EXPECT_TRUE(UpgradeButton("bar")->FindChild("Tag")->GetComponent<PriceTag>()->shownAffordable());
}

struct Shape {
  const char* name;
  int w, h;
};

class BuildViewShapes : public GameScene, public ::testing::WithParamInterface<Shape> {};

// In every window shape no upgrade button or open bubble lies under the coin counter, the
// close button, the title, the hint or the income block, and no bubble opens off the top.
TEST_P(BuildViewShapes, ButtonsAndTheirBubblesKeepClearOfTheFixedInterface) {
  const Shape& shape = GetParam();
  SessionOptions options = Options();
  options.screenWidth = shape.w;
  options.screenHeight = shape.h;
  GameSessionTest::Boot(options, {}, 1);
  RunToStart();
  OpenBuildView();
  session().RunFor(1.0f);
  std::vector<PixelRect> fixed;
  GameObject* menu = GameObject::FindByName("MenuUI");
  for (const char* path :
       {"Coin", "BuildPanel/Close", "BuildPanel/Top/Ribbon", "BuildPanel/Hint", "BuildPanel/TimeReward"})
    fixed.push_back(InterfaceRect(*menu->Find(path)));
  const PixelRect safe = SafeArea::Of(engine());
  for (int i = 0; i < manager().buildUi->childCount(); ++i) {
    GameObject* button = manager().buildUi->GetChild(i);
    if (!button->activeInHierarchy()) continue;
    const PixelRect own = WorldRect(*button);
    if (own.x < safe.x || own.right() > safe.right() || own.y < safe.y || own.top() > safe.top()) continue;
    TapOn(button);
    session().RunFor(0.6f);
    for (GameObject* part : {button, button->GetChild(0)})
      for (const PixelRect& r : fixed) EXPECT_FALSE(Overlap(WorldRect(*part), r)) << button->name << "/" << part->name;
    EXPECT_LE(WorldRect(*button->GetChild(0)).top(), safe.top() + 1) << button->name << "'s bubble leaves the top";
  }
}

INSTANTIATE_TEST_SUITE_P(Build, BuildViewShapes,
                         ::testing::Values(Shape{"Phone", 540, 960}, Shape{"Landscape", 960, 540},
                                           Shape{"Tablet", 768, 1024}, Shape{"LargePhone", 1080, 1920}),
                         [](const ::testing::TestParamInfo<Shape>& shape) { return std::string(shape.param.name); });

// The screen points of the parts an item shows now (the middle of each drawn piece).
void ShownParts(const GameObject& o, std::vector<Vec2>& out) {
  if (!o.activeInHierarchy()) return;
  if (o.GetComponent<MeshRenderer>()) {
    const Vec3 s = Camera::main()->WorldToScreenPoint(o.position());
    out.push_back({s.x, s.y});
  }
  for (const auto& child : o.children()) ShownParts(*child, out);
}

bool Inside(Vec2 p, const PixelRect& r) { return p.x > r.x && p.x < r.right() && p.y > r.y && p.y < r.top(); }

// After a purchase the button is out of the way while the new look shows, then comes back
// beside it: no piece of what it built is behind it.
TEST_F(BuildView, APurchaseShowsTheNewLookAndItsButtonComesBackBesideIt) {
  Boot();
  record().coinNum = 20000;
  OpenBuildView();
  session().RunFor(0.5f);
  for (const char* item : {"table1", "table0", "bar", "machine", "tree3"}) {
    SCOPED_TRACE(item);
    GameObject* button = UpgradeButton(item);
    const float before = button->localScale().x;
    const int level = prefs().GetInt(item, 0);
    OpenBubble(item);
    session().RunFor(0.6f);
    TapOn(Bubble(item));
    session().RunFor(0.5f);
    EXPECT_EQ(prefs().GetInt(item, 0), level + 1);
    EXPECT_LT(button->localScale().x, 1e-4f) << "out of the way";
    session().RunFor(SpreadButtons::kHideSeconds + SpreadButtons::kRevealSeconds);
    // Back at its size (a little other where it now stands, nearer or further).
    EXPECT_NEAR(button->localScale().x, before, before * 0.25f) << "back";
    std::vector<Vec2> parts;
    ShownParts(*manager().upBuild->FindChild(item), parts);
    ASSERT_FALSE(parts.empty());
    const PixelRect covered = WorldRect(*button);
    for (const Vec2& p : parts) EXPECT_FALSE(Inside(p, covered)) << "a piece at " << p.x << ", " << p.y << " is behind";
  }
  EXPECT_EQ(UpgradeButton("table1")->FindChild("Tag")->GetComponent<PriceTag>()->price->text, "2000");
}

}  // namespace
}  // namespace bistrova::build_testing
