// The window end to end: a real SDL window with a GL context (under Xvfb when there is no
// display), the demo scene stepped through RunWindow, and its screenshot looked at.
#include <SDL.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include "app/audio/sdl_audio_device.h"
#include "app/window/gl_api.h"
#include "app/window/gl_window.h"
#include "app/window/renderer.h"
#include "app/window/window_app.h"
#include "demo_scene.h"
#include "platform/audio.h"
#include "platform/behaviour.h"
#include "platform/log.h"
#include "platform/ui/widgets.h"
#include "window_support.h"

namespace bistrova::window::testing {

Picture LoadPng(const std::filesystem::path& path) {
  Picture p;
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 3);
  if (!data) return p;
  p.rgb.assign(data, data + static_cast<size_t>(p.width) * p.height * 3);
  stbi_image_free(data);
  return p;
}

namespace {

std::filesystem::path TempPng(const std::string& name) {
  return std::filesystem::temp_directory_path() /
         ("bistrova_window_" + std::to_string(::getpid()) + "_" + name + ".png");
}

// BISTROVA_KEEP_SHOTS=DIR keeps the screenshots there for a person to look at.
void Done(const std::filesystem::path& png, const std::string& name) {
  if (const char* keep = std::getenv("BISTROVA_KEEP_SHOTS"); keep && *keep) {
    std::error_code ec;
    std::filesystem::copy_file(png, std::filesystem::path(keep) / (name + ".png"),
                               std::filesystem::copy_options::overwrite_existing, ec);
  }
  std::filesystem::remove(png);
}

// Pixel box of an interface element of a screen-space canvas (pixels, from the bottom).
struct Box {
  int x0, y0, x1, y1;
};
Box PixelBox(const GameObject& o) {
  const Mat4 m = o.localToWorldMatrix();
  const Vec2 size = o.rectSize();
  const Vec3 a = m.MultiplyPoint3x4({-size.x / 2, -size.y / 2, 0});
  const Vec3 b = m.MultiplyPoint3x4({size.x / 2, size.y / 2, 0});
  return {static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x), static_cast<int>(b.y)};
}

void ExpectColor(Color got, Color want, float tolerance, const char* what) {
  EXPECT_NEAR(got.r, want.r, tolerance) << what;
  EXPECT_NEAR(got.g, want.g, tolerance) << what;
  EXPECT_NEAR(got.b, want.b, tolerance) << what;
}

class Notes : public Behaviour {
 public:
  std::vector<bool> pauses;
  int quits = 0;
  int updatesWhilePaused = 0;
  void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
  void OnApplicationQuit() override { ++quits; }
  void Update() override {
    if (Engine::Current().paused()) ++updatesWhilePaused;
  }
};

TEST(Window, DrawsTheDemoSceneWithEveryScriptLegible) {
  BISTROVA_NEED_DISPLAY();
  Log::SetStderr(false);
  LogCapture log;
  Engine engine;
  demo::Scene scene = demo::Build(engine);
  Notes* notes = GameObject::Create("Notes")->AddComponent<Notes>();
  demo::Start(scene);
  const auto png = TempPng("demo");
  WindowOptions options;
  options.screenshot = png;
  options.seconds = 0.5f;
  const WindowResult result = RunWindow(engine, options, [&](float dt) { engine.Step(dt); });
  ASSERT_EQ(result, WindowResult::Ok);
  EXPECT_EQ(notes->quits, 1) << "the quit step ran once";
  EXPECT_GE(engine.time(), 0.5);
  for (const auto& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;

  Picture pic = LoadPng(png);
  Done(png, "demo");
  ASSERT_EQ(pic.width, engine.screenWidth()) << "the screenshot is the drawable";
  ASSERT_EQ(pic.height, engine.screenHeight());
  EXPECT_GT(pic.LumaVariance(), 200.0) << "not a blank frame";

  // Each sample sits on a white panel: glyph strokes are dark, but they do not fill it.
  for (Text* t : scene.texts) {
    const Box b = PixelBox(*t->gameObject());
    const double share = pic.DarkShare(b.x0, b.y0, b.x1, b.y1, 0.5f);
    EXPECT_GT(share, 0.02) << t->text;
    EXPECT_LT(share, 0.5) << t->text;
    const Box panel = PixelBox(*t->gameObject()->parent());
    ExpectColor(pic.At(panel.x0 + 3, panel.y0 + 3), demo::kPanelColor, 0.02f, "panel corner");
  }

  // The 3D set through the main camera: lit red tomato, sky in the background colour.
  auto* cam = scene.camera->GetComponent<Camera>();
  const Vec3 tomato = cam->WorldToScreenPoint({-0.8f, 0.86f, 0.4f});
  const Color red = pic.At(static_cast<int>(tomato.x), static_cast<int>(tomato.y));
  EXPECT_GT(red.r, red.g + 0.25f) << "tomato";
  // Above the far edge of the floor, left of the panels.
  ExpectColor(pic.At(4, pic.height * 6 / 10), Color::Hex(0x87CEEB), 0.02f, "sky");

  // The disabled button is drawn with its tint; the bar filled to 65 %.
  const Box btn = PixelBox(*scene.canvas->Find("NextBtn"));
  ExpectColor(pic.At(btn.x0 + (btn.x1 - btn.x0) / 8, (btn.y0 + btn.y1) / 2),
              Color{0x60 / 255.0f * 0.6f, 0xB0 / 255.0f * 0.6f, 0xFF / 255.0f * 0.6f}, 0.03f, "disabled button");
  const Box bar = PixelBox(*scene.canvas->Find("Progress"));
  const int barY = (bar.y0 + bar.y1) / 2, barW = bar.x1 - bar.x0;
  ExpectColor(pic.At(bar.x0 + barW * 6 / 10, barY), Color::Hex(0x40C040), 0.02f, "filled part");
  ExpectColor(pic.At(bar.x0 + barW * 7 / 10, barY), Color::Hex(0x404040), 0.02f, "empty part");
}

// A picture made in code is painted on the window's worker, shows once it is there, and its
// pixels are let go after the upload; a lost context paints it again.
TEST(Window, PicturesArePaintedOffTheMainThreadAndTheirPixelsLetGoAfterUpload) {
  BISTROVA_NEED_DISPLAY();
  Log::SetStderr(false);
  Engine engine;
  demo::Scene scene = demo::Build(engine);
  std::atomic<int> paints{0};
  std::thread::id painter;
  auto sprite = std::make_shared<Sprite>();
  sprite->name = "magenta";
  sprite->width = sprite->height = 8;
  sprite->painted = LazyBuffer<uint8_t>([&] {
    ++paints;
    painter = std::this_thread::get_id();
    std::vector<uint8_t> px(8 * 8 * 4);
    for (size_t i = 0; i < px.size(); i += 4) px[i] = px[i + 2] = px[i + 3] = 255;
    return px;
  });
  GameObject* square = demo::Ui("Lazy", scene.canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200}, {0, -300, 0});
  square->AddComponent<Image>()->sprite = sprite;
  demo::Start(scene);
  const auto png = TempPng("lazy");
  WindowOptions options;
  options.screenshot = png;
  options.seconds = 0.5f;
  bool prepared = false;
  options.prepare = {[&] { prepared = true; }};
  ASSERT_EQ(RunWindow(engine, options, [&](float dt) { engine.Step(dt); }), WindowResult::Ok);
  EXPECT_TRUE(prepared);
  EXPECT_EQ(paints, 1);
  EXPECT_NE(painter, std::this_thread::get_id()) << "painted on the worker";
  EXPECT_FALSE(sprite->PixelsReady()) << "the pixels were let go after the upload";
  Picture pic = LoadPng(png);
  Done(png, "lazy");
  const Box b = PixelBox(*square);
  ExpectColor(pic.At((b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2), Color(1, 0, 1, 1), 0.02f, "the painted picture");

  // The same renderer on a context that was lost: painted again, here, as nothing else paints.
  std::string error;
  ASSERT_EQ(InitVideo(&error), VideoStatus::Ok) << error;
  {
    auto window = GlWindow::Open("lost", 64, 64, SDL_WINDOW_HIDDEN, &error);
    ASSERT_TRUE(window) << error;
    Renderer renderer(window->api(), window->es());
    ASSERT_TRUE(renderer.Init(&error)) << error;
    renderer.Render(engine, 64, 64);
    EXPECT_EQ(paints, 2);
    ASSERT_TRUE(renderer.ContextLost(&error)) << error;
    renderer.Render(engine, 64, 64);
    EXPECT_EQ(paints, 3) << "the texture was made again from repainted pixels";
    EXPECT_FALSE(sprite->PixelsReady());
  }
  QuitVideo();
}

// The demo scene in a hidden window, drawn by a renderer and read back.
struct DemoPicture {
  static constexpr int kW = 270, kH = 480;
  std::unique_ptr<GlWindow> window;
  Engine engine;
  demo::Scene scene;

  bool Open(const char* title, std::string* error) {
    window = GlWindow::Open(title, kW, kH, SDL_WINDOW_HIDDEN, error);
    if (!window) return false;
    engine.SetScreenSize(kW, kH);
    scene = demo::Build(engine);
    scene.burst->gameObject()->SetActive(false);  // particles differ frame to frame
    engine.Step(1.0f / 60);
    return true;
  }
  // The window's pixels as they are.
  std::vector<uint8_t> Read() {
    std::vector<uint8_t> px(kW * kH * 4);
    window->api().ReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
  }
  std::vector<uint8_t> Grab(Renderer& r) {
    r.Render(engine, kW, kH);
    return Read();
  }
};

// Pixels of two RGBA read-backs that differ visibly.
int Differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  int n = 0;
  for (size_t i = 0; i < a.size(); i += 4)
    n += std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 6;
  return n;
}

// Still scenery is drawn once into a layer and laid back while the view holds: the picture
// is the one drawing every mesh gives, and a mesh that starts to move is drawn live at once.
TEST(Window, StillSceneryLaidFromItsLayerLooksTheSameAsDrawingItAll) {
  BISTROVA_NEED_DISPLAY();
  Log::SetStderr(false);
  std::string error;
  ASSERT_EQ(InitVideo(&error), VideoStatus::Ok) << error;
  {
    DemoPicture demo;
    ASSERT_TRUE(demo.Open("still", &error)) << error;
    constexpr int kW = DemoPicture::kW, kH = DemoPicture::kH;
    demo::Scene& scene = demo.scene;
    auto& window = demo.window;
    auto grab = [&](Renderer& r) { return demo.Grab(r); };
    Renderer fresh(window->api(), window->es());
    ASSERT_TRUE(fresh.Init(&error)) << error;
    const std::vector<uint8_t> whole = grab(fresh);
    EXPECT_EQ(fresh.stats().stillMeshes, 0) << "nothing is still on the first frame";

    Renderer layered(window->api(), window->es());
    ASSERT_TRUE(layered.Init(&error)) << error;
    std::vector<uint8_t> laid;
    for (int i = 0; i <= StillLayer::kSettleFrames + 2; ++i) laid = grab(layered);
    EXPECT_GT(layered.stats().stillMeshes, 3);
    EXPECT_EQ(layered.stats().stillLayerDraws, 0) << "the layer is kept, not drawn again";
    EXPECT_LT(Differing(whole, laid), kW * kH / 1000) << "the same picture";
    // Desktop GL copies the layer (drawn upside down) onto the window; GL ES lays it by shader.
    EXPECT_EQ(layered.stats().layerCopied, !window->es());

    // One mesh moves: it leaves the layer at once and is drawn where it now is.
    const int before = layered.stats().stillMeshes;
    scene.meshes.front()->SetPosition(scene.meshes.front()->position() + Vec3{0.3f, 0, 0});
    laid = grab(layered);
    EXPECT_EQ(layered.stats().stillMeshes, before - 1);
    EXPECT_EQ(layered.stats().stillLayerDraws, 1) << "drawn again without it";
    EXPECT_LT(Differing(grab(fresh), laid), kW * kH / 1000);
  }
  QuitVideo();
}

// Moving meshes are sent to the GPU once: a frame in which they move, turn, stretch, change
// colour or drop out for a while sends only their places, and the picture is the one a
// renderer sending them anew draws. Only a change of their faces' winding sends them again.
TEST(Window, MovingMeshesAreSentOnceAndThenOnlyTheirPlaces) {
  BISTROVA_NEED_DISPLAY();
  Log::SetStderr(false);
  std::string error;
  ASSERT_EQ(InitVideo(&error), VideoStatus::Ok) << error;
  {
    DemoPicture demo;
    ASSERT_TRUE(demo.Open("moving", &error)) << error;
    Renderer moving(demo.window->api(), demo.window->es());
    ASSERT_TRUE(moving.Init(&error)) << error;
    demo.Grab(moving);
    ASSERT_GT(moving.stats().movingBuilds, 0) << "sent on the first frame";
    GameObject* tomato = demo.scene.meshes[3];
    GameObject* bottle = demo.scene.meshes[4];
    GameObject* cup = demo.scene.meshes[5];
    GameObject* hat = demo.scene.meshes[6];
    GameObject* donut = demo.scene.meshes[7];
    struct Case {
      const char* what;
      std::function<void()> change;
      int builds;  // buffer makings it costs (one a material)
    };
    const Case cases[] = {
        {"moved",
         [&] {
           tomato->SetPosition(tomato->position() + Vec3{0.15f, 0.1f, 0});
         },
         0},
        {"turned", [&] { bottle->SetRotation(Quat::Euler(0, 0, 35)); }, 0},
        {"stretched unevenly",
         [&] {
           cup->SetLocalScale({1, 0.6f, 0.8f});
         },
         0},
        {"tinted", [&] { donut->GetComponent<MeshRenderer>()->color = Color::Hex(0x40C0A0); }, 0},
        {"left out", [&] { hat->SetActive(false); }, 0},
        {"back again", [&] { hat->SetActive(true); }, 0},
        {"mirrored",
         [&] {
           tomato->SetLocalScale({-1, 1, 1});
         },
         1},
    };
    for (const Case& c : cases) {
      const long before = moving.stats().movingBuilds;
      c.change();
      demo.engine.Step(1.0f / 60);
      const std::vector<uint8_t> placed = demo.Grab(moving);
      EXPECT_EQ(moving.stats().movingBuilds - before, c.builds) << c.what;
      EXPECT_EQ(moving.stats().stillMeshes, 0) << c.what << ": nothing has come to rest";
      Renderer fresh(demo.window->api(), demo.window->es());
      ASSERT_TRUE(fresh.Init(&error)) << error;
      EXPECT_LT(Differing(demo.Grab(fresh), placed), DemoPicture::kW * DemoPicture::kH / 1000) << c.what;
    }
    EXPECT_EQ(demo.window->api().GetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
  QuitVideo();
}

// The renderer keeps its own list of the scene's meshes, told of every change by the scene:
// a mesh made, switched off, hung under a canvas (where nothing 3D is drawn) or destroyed
// is drawn or left out from the next frame; one posed again where it already is each frame
// counts as at rest and joins the still layer.
TEST(Window, TheRendererKeepsTheScenesMeshesByItsChangeNotices) {
  BISTROVA_NEED_DISPLAY();
  Log::SetStderr(false);
  std::string error;
  ASSERT_EQ(InitVideo(&error), VideoStatus::Ok) << error;
  {
    DemoPicture demo;
    ASSERT_TRUE(demo.Open("notices", &error)) << error;
    Renderer r(demo.window->api(), demo.window->es());
    ASSERT_TRUE(r.Init(&error)) << error;
    auto seen = [&] {
      demo.engine.Step(1.0f / 60);
      demo.Grab(r);
      return r.stats().meshesDrawn + r.stats().meshesCulled + r.stats().meshesHidden;
    };
    const int all = seen();
    ASSERT_GT(all, 5);
    GameObject* extra = nullptr;
    {
      Engine::BuildScope scope(demo.engine);
      extra = GameObject::Create("Extra");
      extra->AddComponent<MeshRenderer>()->shape = MeshShape::Sphere;
      extra->SetPosition({0, 1, 0.5f});
    }
    auto* mesh = extra->GetComponent<MeshRenderer>();
    struct Case {
      const char* what;
      std::function<void()> change;
      int meshes;
    };
    const Case cases[] = {
        {"made", [] {}, all + 1},
        {"switched off", [&] { mesh->SetEnabled(false); }, all},
        {"switched on", [&] { mesh->SetEnabled(true); }, all + 1},
        {"under a canvas", [&] { extra->SetParent(demo.scene.canvas); }, all},
        {"out of it", [&] { extra->SetParent(nullptr); }, all + 1},
        {"destroyed", [&] { Destroy(extra); }, all},
    };
    for (const Case& c : cases) {
      c.change();
      EXPECT_EQ(seen(), c.meshes) << c.what;
    }
    for (int i = 0; i <= StillLayer::kSettleFrames + 2; ++i) {
      for (GameObject* m : demo.scene.meshes) m->SetPosition(m->position());
      seen();
    }
    EXPECT_GT(r.stats().stillMeshes, 3) << "posed where they are, they are at rest";

    // An engine that goes first takes its notices along; the renderer then draws another.
    {
      Engine brief;
      brief.SetScreenSize(DemoPicture::kW, DemoPicture::kH);
      demo::Build(brief);
      brief.Step(1.0f / 60);
      r.Render(brief, DemoPicture::kW, DemoPicture::kH);
      EXPECT_GT(r.stats().meshesDrawn, 5);
    }
    EXPECT_EQ(seen(), all);
  }
  QuitVideo();
}

// A moving mesh wholly behind the still scenery is not sent at all, and the picture is the
// one drawing it gives; one that shows over the scenery is drawn.
TEST(Window, MovingMeshesBehindTheStillSceneryAreLeftOut) {
  BISTROVA_NEED_DISPLAY();
  Log::SetStderr(false);
  std::string error;
  ASSERT_EQ(InitVideo(&error), VideoStatus::Ok) << error;
  {
    DemoPicture demo;
    ASSERT_TRUE(demo.Open("hidden", &error)) << error;
    constexpr int kW = DemoPicture::kW, kH = DemoPicture::kH;
    GameObject* behind = nullptr;
    GameObject* over = nullptr;
    GameObject* peeking = nullptr;
    {
      Engine::BuildScope scope(demo.engine);
      for (GameObject** o : {&behind, &over, &peeking}) {
        *o = GameObject::Create(o == &behind ? "Behind" : o == &over ? "Over" : "Peeking");
        auto* r = (*o)->AddComponent<MeshRenderer>();
        r->shape = MeshShape::Sphere;
        r->size = Vec3::One() * (o == &peeking ? 0.5f : 0.2f);
        r->color = Color::Hex(0xE0402A);
      }
    }
    // Low behind the counter, seen from above and in front of it; above its top; and rising
    // over its back edge, its lower triangles hidden.
    auto place = [&](float dx) {
      behind->SetPosition({dx, 0.12f, 1.3f});
      over->SetPosition({dx + 0.5f, 0.9f, 0.5f});
      peeking->SetPosition({dx - 0.6f, 0.6f, 1.45f});
    };
    Renderer layered(demo.window->api(), demo.window->es());
    ASSERT_TRUE(layered.Init(&error)) << error;
    std::vector<uint8_t> laid;
    for (int i = 0; i <= StillLayer::kSettleFrames + 3; ++i) {
      place(0.01f * static_cast<float>(i % 2));  // they never keep still
      laid = demo.Grab(layered);
    }
    ASSERT_GT(layered.stats().stillMeshes, 3);
    EXPECT_EQ(layered.stats().meshesHidden, demo.window->es() ? 0 : 1) << "GL ES cannot read depth back";
    Renderer fresh(demo.window->api(), demo.window->es());
    ASSERT_TRUE(fresh.Init(&error)) << error;
    const std::vector<uint8_t> whole = demo.Grab(fresh);
    EXPECT_EQ(fresh.stats().meshesHidden, 0);
    EXPECT_LT(Differing(whole, laid), kW * kH / 1000) << "the same picture";

    // Raised above the counter's top, it is drawn again at once.
    behind->SetPosition({0, 1.2f, 1.3f});
    const std::vector<uint8_t> shown = demo.Grab(layered);
    EXPECT_EQ(layered.stats().meshesHidden, 0);
    EXPECT_LT(Differing(demo.Grab(fresh), shown), kW * kH / 1000);
  }
  QuitVideo();
}

// Meshes that come to rest a little after the others join the layer together with the next
// ones, not one draw of the layer each; drawn in the frame or ahead of the next one, the
// picture is the one drawing every mesh gives. With nothing still there is no layer at all.
TEST(Window, MeshesComingToRestJoinTheLayerTogetherAndTheLayerDrawnAheadLooksTheSame) {
  BISTROVA_NEED_DISPLAY();
  Log::SetStderr(false);
  std::string error;
  ASSERT_EQ(InitVideo(&error), VideoStatus::Ok) << error;
  for (bool ahead : {false, true}) {
    SCOPED_TRACE(ahead ? "drawn ahead of the next frame" : "drawn in the frame");
    DemoPicture demo;
    ASSERT_TRUE(demo.Open("joins", &error)) << error;
    Renderer fresh(demo.window->api(), demo.window->es()), layered(demo.window->api(), demo.window->es());
    ASSERT_TRUE(fresh.Init(&error)) << error;
    ASSERT_TRUE(layered.Init(&error)) << error;
    int draws = 0, frames = 0;
    std::vector<uint8_t> laid;
    auto frame = [&] {
      laid = demo.Grab(layered);
      if (ahead) layered.DrawAhead();  // as the window does once the frame is shown
      draws += layered.stats().stillLayerDraws;
      ++frames;
    };
    auto same = [&](const char* when) {
      const std::vector<uint8_t> whole = demo.Grab(fresh);
      int n = 0;
      for (size_t i = 0; i < whole.size(); i += 4)
        n +=
            std::abs(whole[i] - laid[i]) + std::abs(whole[i + 1] - laid[i + 1]) + std::abs(whole[i + 2] - laid[i + 2]) >
            6;
      EXPECT_LT(n, DemoPicture::kW * DemoPicture::kH / 1000) << when;
    };
    constexpr int kSettle = StillLayer::kSettleFrames;
    // One mesh moves in the first three frames: it comes to rest three frames after the rest.
    GameObject* late = demo.scene.meshes.front();
    for (int i = 0; i < 3; ++i) {
      late->SetPosition(late->position() + Vec3{0.01f, 0, 0});
      frame();
    }
    while (frames < kSettle + 6) frame();
    EXPECT_EQ(draws, 1) << "drawn once for the first still meshes";
    const int first = layered.stats().stillMeshes;
    EXPECT_GT(first, 3);
    same("the late mesh drawn live");
    while (frames < 2 * kSettle + 4) frame();
    EXPECT_EQ(draws, 2) << "the late mesh joined after the settling time";
    EXPECT_EQ(layered.stats().stillMeshes, first + 1);
    same("the late mesh in the layer");

    for (GameObject* m : demo.scene.meshes) m->SetActive(false);
    demo.engine.Step(1.0f / 60);
    const int before = draws;
    while (frames < 3 * kSettle + 8) frame();
    EXPECT_EQ(draws, before) << "no layer without a still mesh";
    EXPECT_EQ(layered.stats().stillMeshes, 0);
    same("nothing laid");
  }
  QuitVideo();
}

// While the worker still makes some of a frame's meshes, a frame that may wait for them is
// not drawn at all: the framebuffer keeps the last whole picture, and the first whole frame
// is the one drawn without a worker.
TEST(Window, AFrameWithHolesThatMayWaitIsNotDrawn) {
  BISTROVA_NEED_DISPLAY();
  Log::SetStderr(false);
  std::string error;
  ASSERT_EQ(InitVideo(&error), VideoStatus::Ok) << error;
  {
    DemoPicture demo;
    ASSERT_TRUE(demo.Open("held", &error)) << error;
    constexpr int kW = DemoPicture::kW, kH = DemoPicture::kH;
    const gl::Api& gl = demo.window->api();
    Renderer plain(gl, demo.window->es());
    ASSERT_TRUE(plain.Init(&error)) << error;
    const std::vector<uint8_t> whole = demo.Grab(plain);

    Renderer r(gl, demo.window->es());
    ASSERT_TRUE(r.Init(&error)) << error;
    std::vector<std::function<void()>> jobs;
    r.SetWorker([&](std::function<void()> job) { jobs.push_back(std::move(job)); });
    gl.ClearColor(0, 1, 0, 1);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    const std::vector<uint8_t> before = demo.Read();
    EXPECT_FALSE(r.Render(demo.engine, kW, kH, true));
    EXPECT_TRUE(r.stats().held);
    EXPECT_GT(r.stats().waiting, 0);
    EXPECT_FALSE(jobs.empty()) << "the meshes were asked for";
    EXPECT_TRUE(demo.Read() == before) << "not a pixel drawn";

    int frames = 1;
    for (; frames < 20; ++frames) {
      for (size_t i = 0; i < jobs.size(); ++i) jobs[i]();
      jobs.clear();
      if (r.Render(demo.engine, kW, kH, true)) break;
    }
    EXPECT_LT(frames, 20);
    EXPECT_FALSE(r.stats().held);
    EXPECT_TRUE(demo.Read() == whole) << "the whole picture once all is made";
  }
  QuitVideo();
}

// The driver's warm-up draws leave no pixel and no state behind: the next frame is the very
// picture a renderer that never warmed up draws.
TEST(Window, WarmingUpTheDriverChangesNoFrame) {
  BISTROVA_NEED_DISPLAY();
  Log::SetStderr(false);
  std::string error;
  ASSERT_EQ(InitVideo(&error), VideoStatus::Ok) << error;
  {
    DemoPicture demo;
    ASSERT_TRUE(demo.Open("warm-up", &error)) << error;
    auto& window = demo.window;
    auto grab = [&](Renderer& r) { return demo.Grab(r); };
    Renderer plain(window->api(), window->es());
    ASSERT_TRUE(plain.Init(&error)) << error;
    const std::vector<uint8_t> expected = grab(plain);
    Renderer warmed(window->api(), window->es());
    ASSERT_TRUE(warmed.Init(&error)) << error;
    int calls = 1;
    while (!warmed.WarmUp(0.0, DemoPicture::kW, DemoPicture::kH)) ++calls;
    EXPECT_GT(calls, 1) << "a budget spent stops it after one draw";
    EXPECT_TRUE(warmed.WarmUp(0.0, DemoPicture::kW, DemoPicture::kH)) << "and once done it stays done";
    EXPECT_EQ(grab(warmed), expected);
    EXPECT_EQ(window->api().GetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
  QuitVideo();
}

TEST(Window, PausesWhileAwayAndQuitsOnceWhenClosed) {
  BISTROVA_NEED_DISPLAY();
  Log::SetStderr(false);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0);
  Engine engine;
  Notes* notes = nullptr;
  {
    Engine::BuildScope scope(engine);
    notes = GameObject::Create("Notes")->AddComponent<Notes>();
  }
  auto push = [](Uint32 type, Uint8 windowEvent) {
    SDL_Event e{};
    e.type = type;
    e.window.event = windowEvent;
    SDL_PushEvent(&e);
  };
  int frames = 0;
  SDL_TimerID timer = 0;
  const WindowResult result = RunWindow(engine, {}, [&](float dt) {
    engine.Step(dt);
    ++frames;
    if (frames == 3) {
      push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
      // Back 150 ms later, from SDL's timer thread, while the loop sits paused.
      timer = SDL_AddTimer(
          150,
          [](Uint32, void*) -> Uint32 {
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
            SDL_PushEvent(&e);
            return 0;
          },
          nullptr);
    }
    if (frames == 6) push(SDL_QUIT, 0);
  });
  SDL_RemoveTimer(timer);
  SDL_QuitSubSystem(SDL_INIT_TIMER);
  EXPECT_EQ(result, WindowResult::Ok);
  EXPECT_EQ(notes->pauses, (std::vector<bool>{true, false}));
  EXPECT_EQ(notes->updatesWhilePaused, 0);
  EXPECT_EQ(notes->quits, 1);
  EXPECT_EQ(frames, 6) << "no frame after the close";
  EXPECT_TRUE(engine.quitRequested());
}

TEST(Window, AudioPlayersSoundThroughTheMixerWhileTheWindowRuns) {
  BISTROVA_NEED_DISPLAY();
  Log::SetStderr(false);
  // SDL's silent driver opens like a sound card anywhere.
  const char* before = std::getenv("SDL_AUDIODRIVER");
  const std::string saved = before ? before : "";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Engine engine;
  AudioSource* source = nullptr;
  {
    Engine::BuildScope scope(engine);
    source = GameObject::Create("Music")->AddComponent<AudioSource>();
    auto clip = std::make_shared<AudioClip>();
    clip->name = "tone";
    clip->samples.assign(44100, 0.25f);
    source->clip = clip;
    source->SetLoop(true);
  }
  bool heardOnDevice = false;
  int frames = 0;
  const WindowResult result = RunWindow(engine, {}, [&](float dt) {
    engine.Step(dt);
    if (++frames == 2) source->Play();
    if (frames == 4) {
      auto* device = dynamic_cast<SdlAudioDevice*>(&AudioModule::Get()->backend());
      heardOnDevice = device && device->mixer().IsPlaying(source->voice());
      engine.Quit();
    }
  });
  if (before)
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
  EXPECT_EQ(result, WindowResult::Ok);
  EXPECT_TRUE(heardOnDevice);
  // The device closes with the window; the engine keeps a silent stand-in.
  EXPECT_EQ(dynamic_cast<SdlAudioDevice*>(&engine.GetModule<AudioModule>()->backend()), nullptr);
}

// A press and release pushed into SDL's queue the way the window system delivers them.
struct Pointer {
  const char* name;
  void (*push)(float x, float y, bool down, int w, int h);  // x, y: window points, y down
};

const Pointer kPointers[] = {
    {"mouse",
     [](float x, float y, bool down, int, int) {
       SDL_Event e{};
       e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
       e.button.button = SDL_BUTTON_LEFT;
       e.button.x = static_cast<int>(x);
       e.button.y = static_cast<int>(y);
       SDL_PushEvent(&e);
     }},
    {"touch",
     [](float x, float y, bool down, int w, int h) {
       SDL_Event e{};
       e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
       e.tfinger.touchId = 3;
       e.tfinger.fingerId = 77;
       e.tfinger.x = x / static_cast<float>(w);
       e.tfinger.y = y / static_cast<float>(h);
       SDL_PushEvent(&e);
     }},
};

TEST(Window, ClicksAndTapsInTheWindowPressInterfaceButtons) {
  BISTROVA_NEED_DISPLAY();
  Log::SetStderr(false);
  for (const Pointer& pointer : kPointers) {
    LogCapture log;
    Engine engine;
    GameObject* buttonObject = nullptr;
    int clicks = 0;
    {
      Engine::BuildScope scope(engine);
      GameObject* canvas = GameObject::Create("UI");
      canvas->AddComponent<Canvas>();
      buttonObject = demo::Ui("Button", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 120}, {100, -200, 0});
      buttonObject->AddComponent<Image>();
      buttonObject->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    }
    int frames = 0;
    const WindowResult result = RunWindow(engine, {}, [&](float dt) {
      engine.Step(dt);
      ++frames;
      int w = 0, h = 0;
      SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &w, &h);
      // Window points of the button's centre: the canvas works in drawable pixels from the
      // bottom, the window in points from the top.
      const Vec3 centre = buttonObject->position();
      const float px = centre.x * w / engine.screenWidth();
      const float py = (engine.screenHeight() - centre.y) * h / engine.screenHeight();
      if (frames == 2) pointer.push(px, py, true, w, h);
      if (frames == 4) pointer.push(px, py, false, w, h);
      if (frames == 8) engine.Quit();
    });
    std::string lines;
    for (const auto& l : log.lines()) lines += l.text + "\n";
    EXPECT_EQ(result, WindowResult::Ok) << pointer.name << "\n" << lines;
    EXPECT_EQ(clicks, 1) << pointer.name;
  }
}

TEST(Window, ResizingMovesTheEngineScreenAndTheScreenshot) {
  BISTROVA_NEED_DISPLAY();
  Log::SetStderr(false);
  Engine engine;
  demo::Scene scene = demo::Build(engine);
  const auto png = TempPng("resize");
  WindowOptions options;
  options.screenshot = png;
  int frames = 0;
  const WindowResult result = RunWindow(engine, options, [&](float dt) {
    engine.Step(dt);
    if (++frames == 2) SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 400, 640);
    // The window system answers in its own time.
    if (engine.screenWidth() == 400 || frames > 300) engine.Quit();
  });
  ASSERT_EQ(result, WindowResult::Ok);
  ASSERT_EQ(engine.screenWidth(), 400);
  EXPECT_EQ(engine.screenHeight(), 640);
  // The interface root covers the new screen.
  const Box root = PixelBox(*scene.canvas);
  EXPECT_EQ(root.x1 - root.x0, 400);
  EXPECT_EQ(root.y1 - root.y0, 640);
  Picture pic = LoadPng(png);
  Done(png, "resized");
  EXPECT_EQ(pic.width, 400);
  EXPECT_EQ(pic.height, 640);
}

TEST(Window, F11AndAltEnterEachSwitchFullScreenOnAndOff) {
  BISTROVA_NEED_DISPLAY();
  Log::SetStderr(false);
  Engine engine;
  demo::Scene scene = demo::Build(engine);
  struct Key {
    SDL_Keycode sym;
    Uint16 mod;
    const char* name;
  };
  const Key keys[] = {{SDLK_F11, KMOD_NONE, "F11"}, {SDLK_RETURN, KMOD_LALT, "Alt+Enter"}};
  WindowOptions options;
  options.size = {{360, 640}};
  auto size = [&] { return std::to_string(engine.screenWidth()) + "x" + std::to_string(engine.screenHeight()); };
  std::string windowed, full;
  std::vector<std::string> got;
  // Press i: key i / 2, switching on (even i) or off (odd i); then wait for the screen.
  int frames = 0, press = 0, pressedAt = -1;
  const WindowResult result = RunWindow(engine, options, [&](float dt) {
    engine.Step(dt);
    if (++frames < 2) return;
    if (windowed.empty()) {
      SDL_Rect display{};
      SDL_GetDisplayBounds(0, &display);
      windowed = size();
      full = std::to_string(display.w) + "x" + std::to_string(display.h);
    }
    if (press == 4) return engine.Quit();
    const Key& key = keys[press / 2];
    if (pressedAt < 0) {
      SDL_Event e{};
      e.type = SDL_KEYDOWN;
      e.key.keysym.sym = key.sym;
      e.key.keysym.mod = key.mod;
      SDL_PushEvent(&e);
      pressedAt = frames;
      return;
    }
    // The window system answers in its own time.
    if (size() == (press % 2 ? windowed : full) || frames - pressedAt > 300) {
      got.push_back(std::string(key.name) + ": " + size());
      ++press, pressedAt = -1;
    }
  });
  ASSERT_EQ(result, WindowResult::Ok);
  EXPECT_EQ(windowed, "360x640");
  EXPECT_EQ(got, (std::vector<std::string>{"F11: " + full, "F11: " + windowed, "Alt+Enter: " + full,
                                           "Alt+Enter: " + windowed}));
}

TEST(Window, ShadersStayWithinGlEs30) {
  BISTROVA_NEED_DISPLAY();
  Log::SetStderr(false);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* w = SDL_CreateWindow("es", 0, 0, 270, 480, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  ASSERT_NE(w, nullptr) << SDL_GetError();
  SDL_GLContext ctx = SDL_GL_CreateContext(w);
  if (!ctx) {
    SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    GTEST_SKIP() << "no GL ES 3.0 context here: " << SDL_GetError();
  }
  {
    gl::Api api;
    ASSERT_TRUE(gl::LoadApi(api, SDL_GL_GetProcAddress, nullptr));
    Renderer renderer(api, true);
    std::string error;
    ASSERT_TRUE(renderer.Init(&error)) << error;
    Engine engine;
    engine.SetScreenSize(270, 480);
    demo::Scene scene = demo::Build(engine);
    {
      Engine::BuildScope scope(engine);
      GameObject* behind = GameObject::Create("Behind the camera");
      behind->AddComponent<MeshRenderer>()->shape = MeshShape::Sphere;
      behind->SetPosition(scene.camera->position() - scene.camera->forward() * 5);
    }
    engine.Step(1.0f / 60);
    renderer.Render(engine, 270, 480);
    EXPECT_EQ(api.GetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_GT(renderer.stats().meshesDrawn, 5);
    EXPECT_LT(renderer.stats().meshDraws, renderer.stats().meshesDrawn) << "meshes sharing a material share a draw";
    EXPECT_EQ(renderer.stats().meshesCulled, 1) << "only the sphere behind the camera is out of sight";
    EXPECT_GT(renderer.stats().glyphs, 20);
    EXPECT_EQ(renderer.stats().missingGlyphs, 0);
    std::vector<uint8_t> px(270 * 480 * 4);
    api.ReadPixels(0, 0, 270, 480, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    int distinct = 0;
    for (size_t i = 4; i < px.size(); i += 4) distinct += px[i] != px[0] || px[i + 1] != px[1];
    EXPECT_GT(distinct, 1000) << "something was drawn";
  }
  SDL_GL_DeleteContext(ctx);
  SDL_DestroyWindow(w);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(Window, WithoutADisplayNothingRunsAndTheCallerIsTold) {
  const char* vars[] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
  std::vector<std::pair<std::string, std::string>> saved;
  for (const char* v : vars) {
    if (const char* s = std::getenv(v)) saved.emplace_back(v, s);
    unsetenv(v);
  }
  Engine engine;
  bool stepped = false;
  const WindowResult result = RunWindow(engine, {}, [&](float) { stepped = true; });
  for (auto& [k, v] : saved) setenv(k.c_str(), v.c_str(), 1);
  EXPECT_EQ(result, WindowResult::NoDisplay);
  EXPECT_FALSE(stepped);
  EXPECT_FALSE(engine.quitRequested());
}

}  // namespace
}  // namespace bistrova::window::testing
