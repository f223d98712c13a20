// Every screen of the game, in every window shape and language: each element that takes a
// tap is a finger wide (48 dp a side), lies inside the window, above the banner's strip,
// and clear of every other one. What takes a tap is read from the interface dump, as a
// tool would read it. Every text stays inside its box, at a readable size. All of it at
// the authored text size and at 150 %. The bot plays an order through the real scenes;
// the panels of the main screen are opened by tapping their buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/runner/autoplay.h"
#include "app/runner/ui_dump.h"
#include "app/text/text_engine.h"
#include "app/window/text_quads.h"
#include "support/hud_fixture.h"
#include "platform/ads/ad_overlay.h"
#include "platform/comfort.h"
#include "platform/input.h"
#include "platform/localization.h"
#include "platform/screen_layout.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"

namespace bistrova::testing_support {
namespace {

struct Shape {
  const char* name;
  int width, height;
};
constexpr Shape kShapes[] = {
    {"Phone9x16", 540, 960},     {"Tall9x19", 540, 1170},    {"Tablet3x4", 768, 1024},
    {"Landscape16x9", 960, 540}, {"Small360x640", 360, 640}, {"Large1080x1920", 1080, 1920},
};
struct Language {
  const char* name;
  const char* locale;
};
constexpr Language kLanguages[] = {{"English", "en_US"}, {"Chinese", "zh_CN"}, {"Arabic", "ar_EG"}};

struct Case {
  Shape shape;
  Language language;
  int textPercent;  // the player's text size
  std::string name;
};

// Every shape and language at the authored text size and at the largest one.
std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (int percent : {100, 150})
    for (const Shape& s : kShapes)
      for (const Language& l : kLanguages)
        cases.push_back(
            {s, l, percent,
             std::string(s.name) + "_" + l.name + (percent == 100 ? "" : "_Text" + std::to_string(percent))});
  return cases;
}

// One element of the interface dump: rects in window pixels from the top-left corner.
struct Tappable {
  const GameObject* object;
  std::string path;
  std::string text;  // its visible text, else its name
  std::string name;  // what a screen reader says for it
  PixelRect rect;    // x, y: the top-left corner
  bool backdrop;
  bool world;  // on a world-space canvas
};

std::string PathOf(const GameObject* o) {
  std::string path = o->name;
  for (const GameObject* p = o->parent(); p; p = p->parent()) path.insert(0, "/").insert(0, p->name);
  return path;
}

const Canvas* RootCanvas(const GameObject* o) {
  const Canvas* found = nullptr;
  for (; o; o = o->parent())
    if (const auto* c = o->GetComponent<Canvas>()) found = c;
  return found;
}

bool OnBanner(const GameObject* o) {
  while (o && o->parent()) o = o->parent();
  return o && o->name == "AdBanner";
}

const GameObject* ByPath(Engine& engine, const std::string& path) {
  const size_t slash = path.find('/');
  const std::string root = path.substr(0, slash);
  for (GameObject* r : engine.AllRoots())
    if (r->name == root) {
      if (slash == std::string::npos) return r;
      if (const GameObject* o = r->Find(path.substr(slash + 1))) return o;
    }
  return nullptr;
}

// What takes a tap now, read back from the dump's JSON.
std::vector<Tappable> Dumped(Engine& engine, const std::string& screen) {
  const nlohmann::json dump = nlohmann::json::parse(UiDumpJson(engine, screen));
  std::vector<Tappable> out;
  for (const nlohmann::json& e : dump["elements"]) {
    const std::string path = e["path"];
    const GameObject* o = ByPath(engine, path);
    const auto& r = e["rect"];
    const Canvas* canvas = o ? RootCanvas(o) : nullptr;
    out.push_back({o,
                   path,
                   e.value("text", ""),
                   e.value("name", ""),
                   {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()},
                   e.value("backdrop", false),
                   canvas && canvas->renderMode == CanvasMode::WorldSpace});
  }
  return out;
}

bool Nested(const std::string& a, const std::string& b) { return a.starts_with(b + "/") || b.starts_with(a + "/"); }

text::TextEngine& Fonts() {
  static text::TextEngine engine;
  return engine;
}

// Every text of a screen-space canvas on show, with the size it is drawn at (pixels per em,
// after shrinking to fit its box) and whether it still spills out of its box.
struct ShownText {
  std::string path;
  std::string text;
  float pixels;
  bool overflow;
  float growth;  // drawn size over the size drawn at the authored text size
};

void CollectTexts(const GameObject& o, std::vector<ShownText>& out) {
  if (!o.activeInHierarchy()) return;
  const Canvas* canvas = RootCanvas(&o);
  if (const auto* t = o.GetComponent<Text>(); t && canvas && canvas->renderMode == CanvasMode::ScreenSpace &&
                                              !t->text.empty() && t->color.a > 0.1f && o.isRect()) {
    const float ppu = o.lossyScale().y;
    const Vec2 size = o.rectSize();
    const Localization* loc = Localization::GetOrNull();
    const text::TextRequest req =
        window::RequestFor(*t, {size.x * ppu, size.y * ppu}, ppu, loc && loc->isRightToLeft(), Comfort::TextScale());
    if (ppu > 0.05f * canvas->scaleFactor) {
      const text::TextLayout laid = Fonts().Layout(req);
      text::TextRequest authored = req;
      authored.pixelSize = std::max(1.0f, t->fontSize * ppu);
      authored.minPixelSize = std::min(authored.pixelSize, 8.0f);
      out.push_back(
          {PathOf(&o), t->text, laid.pixelSize, laid.overflow, laid.pixelSize / Fonts().Layout(authored).pixelSize});
    }
  }
  for (int i = 0; i < o.childCount(); ++i) CollectTexts(*o.GetChild(i), out);
}

// A button of the build view that upgrades an item (its price bubble is a child).
bool IsUpgradeButton(const Tappable& t) {
  return t.object && t.object->parent() && t.object->parent()->name == "BuildUi";
}
// The remove cross of a stage-one dish is being made part of the whole dish's press.
bool SizedElsewhere(const Tappable& t) { return t.path.ends_with("/Wrong"); }

std::string Describe(const PixelRect& r) {
  std::ostringstream s;
  s << "[" << r.x << ", " << r.y << " .. " << r.right() << ", " << r.top() << "] (from the top-left)";
  return s.str();
}

class LayoutTest : public HudTest, public ::testing::WithParamInterface<Case> {
 public:
  // A session in the case's language and window shape.
  SessionOptions OptionsFor(const Case& c) const {
    SessionOptions options = Options();
    options.locale = c.language.locale;
    options.screenWidth = c.shape.width;
    options.screenHeight = c.shape.height;
    return options;
  }

  // Checks the screen now on show; returns how many elements take a tap on it.
  // panned: the world-space buttons of a view the player drags about may lie beyond the
  // window; they are checked by Pan.
  size_t Check(const std::string& screen, bool panned = false) {
    const std::vector<Tappable> taps = Dumped(engine(), screen);
    const float w = static_cast<float>(engine().screenWidth()), h = static_cast<float>(engine().screenHeight());
    // The top of the banner's strip, from the top-left.
    const float stripTop = h - SafeArea::BannerStrip(engine()).top();
    constexpr float kSlack = 0.5f;
    const float finger = 48 * screen_layout::PixelsPerDp(engine().screenWidth(), engine().screenHeight());
    for (const Tappable& t : taps) {
      const PixelRect& r = t.rect;
      EXPECT_FALSE(t.text.empty()) << screen << ": " << t.path << " has no text nor name to be read out by";
      if (!SizedElsewhere(t)) {
        EXPECT_GE(std::min(r.width, r.height), finger - kSlack)
            << screen << ": " << t.path << " " << Describe(r) << " is smaller than a finger (" << finger << " px)";
      }
      if (panned && t.world) continue;
      EXPECT_TRUE(r.x >= -kSlack && r.y >= -kSlack && r.right() <= w + kSlack && r.top() <= h + kSlack)
          << screen << ": " << t.path << " " << Describe(r) << " leaves the " << w << "x" << h << " window";
      EXPECT_LE(r.top(), stripTop + kSlack) << screen << ": " << t.path << " " << Describe(r)
                                            << " reaches into the banner strip (from " << stripTop << " down)";
      // A tall phone's status bar and camera cut-out keep the top 24 dp.
      if (h > 2 * w && !t.world) {
        EXPECT_GE(r.y, 24 * finger / 48 - kSlack)
            << screen << ": " << t.path << " " << Describe(r) << " is under the status bar of a tall screen";
      }
    }
    // A reader tells the upgrade buttons and the skins apart, and hears each button's price.
    std::set<std::string> names;
    for (const Tappable& t : taps) {
      if (!IsUpgradeButton(t) && t.path.find("/Random/Skin") == std::string::npos) continue;
      EXPECT_TRUE(names.insert(t.name).second) << screen << ": " << t.path << " reads \"" << t.name << "\" as another";
      if (IsUpgradeButton(t)) {
        EXPECT_TRUE(t.name.size() > t.text.size() && t.name.ends_with(t.text))
            << screen << ": " << t.path << " reads \"" << t.name << "\", showing \"" << t.text << "\"";
      }
    }
    for (size_t i = 0; i < taps.size(); ++i)
      for (size_t j = i + 1; j < taps.size(); ++j) {
        const Tappable &a = taps[i], &b = taps[j];
        if (Nested(a.path, b.path) || a.backdrop || b.backdrop) continue;
        // Dragged under the fixed buttons, the scene passes behind them: they take the press.
        if (panned && a.world != b.world) continue;
        const float ox = std::min(a.rect.right(), b.rect.right()) - std::max(a.rect.x, b.rect.x);
        const float oy = std::min(a.rect.top(), b.rect.top()) - std::max(a.rect.y, b.rect.y);
        EXPECT_FALSE(ox > 1 && oy > 1) << screen << ": " << a.path << " " << Describe(a.rect) << " overlaps " << b.path
                                       << " " << Describe(b.rect);
      }
    // No text smaller than 2.2 % of the window's short side (texts popping in aside).
    if (Fonts().HasFonts()) {
      std::vector<ShownText> texts;
      for (GameObject* root : engine().AllRoots())
        if (!OnBanner(root)) CollectTexts(*root, texts);
      const float least = 0.022f * std::min(w, h);
      if (getenv("LAYOUT_DUMP"))
        for (const ShownText& t : texts)
          printf("%s | text %s \"%s\" %.1f px, %.2f times its authored size\n", screen.c_str(), t.path.c_str(),
                 t.text.c_str(), t.pixels, t.growth);
      for (const ShownText& t : texts) {
        if (Popping() && t.path.find("StepPanel/Next/") != std::string::npos) continue;
        EXPECT_GE(t.pixels, least - 0.5f)
            << screen << ": " << t.path << " \"" << t.text << "\" is drawn at " << t.pixels << " px";
        EXPECT_FALSE(t.overflow) << screen << ": " << t.path << " \"" << t.text << "\" spills out of its box";
      }
    }
    checked[screen] = taps.size();
    if (getenv("LAYOUT_DUMP"))
      for (const Tappable& t : taps) printf("%s | %s %s\n", screen.c_str(), t.path.c_str(), Describe(t.rect).c_str());
    return taps.size();
  }

  bool Active(std::string_view path) {
    GameObject* o = hud().gameObject()->Find(path);
    return o && o->activeInHierarchy();
  }

  // What the bot has on screen now, once it has settled; empty while things move.
  std::string Screen() {
    if (Active("SettleDayPanel")) return "day panel";
    if (Active("Settle")) return "settlement";
    if (Active("CutPanel")) return "stage three";
    GameObject* plate = engine().scenes().activeScene()->FindRoot("PlateCanvas");
    if (plate && plate->activeInHierarchy()) return "stage one";
    if (Active("StepPanel") && hud().steps == 1) return "stage two";
    return "";
  }

  // The Next button growing in or shrinking away: its text is not yet at its size.
  bool Popping() {
    const GameObject* next = hud().gameObject()->Find("StepPanel/Next");
    const float scale = next ? next->localScale().x : 0;
    return scale > 1e-3f && scale < 1 - 1e-3f;
  }

  // Lets the bot play one order and checks every screen it passes, once each screen has
  // stood still for a second.
  void PlayOrder() {
    AutoplayOptions bot;
    bot.orders = 1;
    bot.seed = 3;
    bot.mistakeChance = 0;
    bot.report = [](const std::string&) {};
    Autoplay player(bot);
    std::string shown;
    double since = 0;
    while (!player.done() && !player.stuck() && engine().time() < hudStart + 120) {
      // Held still on the settlement until its collect button has grown in (3.5 s).
      const bool hold = shown == "settlement" && !checked.count(shown);
      if (!hold) player.Tick(engine());
      session().Step();
      const std::string now = Screen();
      if (now != shown) shown = now, since = engine().time();
      const double settle = now == "settlement" ? 3.8 : 1.0;
      if (!now.empty() && !checked.count(now) && engine().time() - since >= settle) Check(now);
    }
    ASSERT_TRUE(player.done()) << "the bot did not finish: " << player.stuckStep();
  }

  void Open(std::string_view button, std::string_view panel, const std::string& screen, bool panned = false) {
    Press(button);
    Run(1.5f);
    ASSERT_TRUE(Active(panel)) << screen << " did not open";
    Check(screen, panned);
  }

  // The world-space buttons that lie wholly in the safe area now.
  std::set<std::string> InView() {
    const PixelRect safe = SafeArea::Of(engine());
    const float h = static_cast<float>(engine().screenHeight());
    std::set<std::string> seen;
    for (const Tappable& t : Dumped(engine(), "build view"))
      if (IsUpgradeButton(t) && t.rect.x >= safe.x && t.rect.right() <= safe.right() && h - t.rect.top() >= safe.y &&
          h - t.rect.y <= safe.top())
        seen.insert(t.object->name);
    return seen;
  }

  // Drags the view about, from an empty spot of the scene, the way a finger does.
  void Drag(Vec2 from, Vec2 by) {
    Input& in = *engine().GetModule<Input>();
    in.QueueTouch(0, TouchPhase::Began, from);
    session().Step();
    for (int i = 1; i <= 10; ++i) {
      in.QueueTouch(0, TouchPhase::Moved, from + by * (static_cast<float>(i) / 10));
      session().Step();
    }
    in.QueueTouch(0, TouchPhase::Ended, from + by);
    session().Step();
  }

  // The spot nearest to `wanted` (screen points) where a press reaches no element: where a
  // finger starts a drag of the view, not a tap on a button.
  Vec2 FreeSpot(Vec2 wanted) {
    const PixelRect safe = SafeArea::Of(engine());
    const float h = static_cast<float>(engine().screenHeight());
    const std::vector<Tappable> taps = Dumped(engine(), "build view");
    Vec2 best = wanted;
    float bestDistance = 1e30f;
    constexpr int kGrid = 24;
    for (int i = 0; i <= kGrid; ++i)
      for (int j = 0; j <= kGrid; ++j) {
        const Vec2 p{safe.x + safe.width * (0.05f + 0.9f * i / kGrid),
                     safe.y + safe.height * (0.05f + 0.9f * j / kGrid)};
        const bool covered = std::any_of(taps.begin(), taps.end(), [&](const Tappable& t) {
          return p.x >= t.rect.x && p.x <= t.rect.right() && h - p.y >= t.rect.y && h - p.y <= t.rect.top();
        });
        if (!covered && (p - wanted).Length() < bestDistance) best = p, bestDistance = (p - wanted).Length();
      }
    return best;
  }

  // Every upgrade button of the build view comes wholly into view somewhere as the player
  // drags the restaurant about, and none overlaps another on the way.
  void Pan(size_t buttons) {
    const PixelRect safe = SafeArea::Of(engine());
    std::set<std::string> seen = InView();
    const Vec2 centre{safe.x + safe.width * 0.5f, safe.y + safe.height * 0.45f};
    // Up and down by as much of the ground as on a phone: a short window zooms in.
    const float dp = screen_layout::PixelsPerDp(engine().screenWidth(), engine().screenHeight());
    const float dx = safe.width * 0.3f, dy = std::max(safe.height * 0.2f, 116 * dp);
    const Vec2 moves[] = {{dx, 0},  {dx, 0},  {dx, 0},  {-dx, 0}, {-dx, 0}, {-dx, 0}, {-dx, 0}, {-dx, 0}, {-dx, 0},
                          {0, dy},  {0, dy},  {dx, 0},  {dx, 0},  {dx, 0},  {dx, 0},  {dx, 0},  {dx, 0},  {0, -dy},
                          {0, -dy}, {0, -dy}, {0, -dy}, {-dx, 0}, {-dx, 0}, {-dx, 0}, {-dx, 0}, {-dx, 0}, {-dx, 0}};
    int step = 0;
    // Drags once; false when the view did not move (it stands at the pan's limit).
    const auto drag = [&](Vec2 m) {
      const Vec3 before = Camera::main()->gameObject()->position();
      Drag(FreeSpot(centre - m * 0.5f), m);
      Check("build view, dragged " + std::to_string(++step), true);
      for (const std::string& s : InView()) seen.insert(s);
      return (Camera::main()->gameObject()->position() - before).SqrLength() > 1e-6f;
    };
    for (const Vec2& m : moves) drag(m);
    // Then the whole range, row by row from one limit to the other: a window that zooms
    // in has further to go.
    const auto toLimit = [&](Vec2 m) {
      for (int i = 0; i < 12 && drag(m); ++i) {
      }
    };
    toLimit({0, dy});
    for (int row = 0; row < 12; ++row) {
      toLimit({row % 2 ? dx : -dx, 0});
      if (!drag({0, -dy})) break;
    }
    toLimit({dx, 0});
    std::string missing;
    const GameObject* ui = engine().scenes().activeScene()->FindRoot("BuildManager")->Find("BuildOpen/BuildUi");
    for (int i = 0; i < ui->childCount(); ++i)
      if (!seen.count(ui->GetChild(i)->name)) missing += " " + ui->GetChild(i)->name;
    EXPECT_EQ(seen.size(), buttons) << "upgrade buttons never wholly in view while dragging about:" << missing;
  }

  std::map<std::string, size_t> checked;
};

TEST_P(LayoutTest, EveryScreenKeepsItsButtonsInsideAboveTheBannerAndApart) {
  const Case& c = GetParam();
  const SessionOptions options = OptionsFor(c);
  // The progress panel's list is full.
  for (int day = 1; day <= 3; ++day)
    Spit(downloads() / ("bistrova-progress-2025-03-1" + std::to_string(day) + ".bistrova"), "BISTROVA PROGRESS\n");
  Play(Returning(), options);
  ASSERT_TRUE(engine().GetModule<Comfort>()->SetTextPercent(c.textPercent));
  Run(2.5f);
  Check("main");

  PlayOrder();
  Run(2.5f);

  // As it opens, the view frames every upgrade button inside the window.
  Open("MenuPanel/Build", "BuildPanel", "build view");
  Pan(engine().scenes().activeScene()->FindRoot("BuildManager")->Find("BuildOpen/BuildUi")->childCount());
  Press("BuildPanel/Close");
  Run(1.5f);
  Open("MenuPanel/Shop", "Shop/Plane", "shop");
  Press("Shop/Plane/Close");
  Run(1.5f);
  Open("MenuPanel/SetBtn", "SetPanel", "settings");
  Open("SetPanel/GlobalSet/Progress", "ProgressPanel", "progress");
  Press("ProgressPanel/Window/Actions/Export");
  Run(0.5f);
  Check("progress, naming the file");
  Press("ProgressPanel/Window/Naming/Buttons/Cancel");
  Run(0.5f);
  Press("ProgressPanel/Window/Actions/Import");
  Run(0.5f);
  Check("progress, the files found");
  Press("ProgressPanel/Window/Files/Buttons/Cancel");
  Run(0.5f);
  Press("ProgressPanel/Window/Actions/Back");
  Run(0.5f);
  Press("SetPanel/GlobalSet/Close");
  Run(0.5f);
  Open("Coin/AdBtn", "AdPanel", "coin advert");
  Run(3);  // the advert loads
  Press("AdPanel/AdBtn");
  Run(1);
  ASSERT_TRUE(engine().persistentScene()->FindRoot("AdOverlay")) << "no advert on show";
  Check("advert");

  for (const char* screen :
       {"main", "stage one", "stage two", "stage three", "settlement", "day panel", "build view", "shop", "settings",
        "progress", "progress, naming the file", "progress, the files found", "coin advert", "advert"})
    EXPECT_TRUE(checked.count(screen)) << screen << " was not seen";
  // The day panel only shows; everything else has something to press.
  for (const auto& [screen, taps] : checked) {
    if (screen != "day panel" && screen.find("dragged") == std::string::npos) {
      EXPECT_GT(taps, 0u) << screen << " shows nothing to tap";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, LayoutTest, ::testing::ValuesIn(Cases()), CaseName());

// The window resized while the game runs: every screen-space tap is laid out afresh, and
// back at the first size each one is where it was.
class ResizedLayoutTest : public LayoutTest {};

TEST_P(ResizedLayoutTest, AWindowResizedWhileTheGameRunsLaysItsTapsOutAfresh) {
  const Case& c = GetParam();
  const SessionOptions options = OptionsFor(c);
  Play(Returning(), options);
  Run(2.5f);
  const auto screenTaps = [&](const std::string& screen) {
    std::map<std::string, PixelRect> out;
    for (const Tappable& t : Dumped(engine(), screen))
      if (!t.world) out[t.path] = t.rect;
    return out;
  };
  const std::map<std::string, PixelRect> before = screenTaps("main");
  for (const Shape& to : {Shape{"Landscape", 960, 540}, Shape{"Small", 360, 640}}) {
    engine().SetScreenSize(to.width, to.height);
    Run(1);
    Check(std::string("main, resized to ") + to.name);
  }
  engine().SetScreenSize(c.shape.width, c.shape.height);
  Run(1);
  const std::map<std::string, PixelRect> after = screenTaps("main");
  ASSERT_FALSE(before.empty());
  for (const auto& [path, r] : before) {
    ASSERT_TRUE(after.count(path)) << path << " no longer takes a tap";
    const PixelRect& now = after.at(path);
    EXPECT_TRUE(std::fabs(now.x - r.x) < 0.5f && std::fabs(now.y - r.y) < 0.5f &&
                std::fabs(now.width - r.width) < 0.5f && std::fabs(now.height - r.height) < 0.5f)
        << path << " was " << Describe(r) << ", now " << Describe(now);
  }
}

INSTANTIATE_TEST_SUITE_P(Phone, ResizedLayoutTest,
                         ::testing::Values(Case{kShapes[0], kLanguages[0], 100, "Phone9x16_English"}), CaseName());

}  // namespace
}  // namespace bistrova::testing_support
