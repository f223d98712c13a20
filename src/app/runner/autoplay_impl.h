#pragma once
// The bot's insides, shared by its driver (autoplay.cpp: ticks, eyes and finger) and the
// road of an order (autoplay_order.cpp). Everything the bot keeps across ticks is held by
// safe reference: scenes reload and objects go while it waits.
#include <coroutine>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/runner/autoplay.h"
#include "app/runner/autoplay_task.h"
#include "platform/object.h"

namespace bistrova {

class CanvasOnClick;
class GameManager;
struct GameData;

struct Autoplay::Impl {
  using Task = autoplay::Task;

  explicit Impl(AutoplayOptions o);

  AutoplayOptions options;
  std::mt19937_64 rng;

  // --- driving
  Engine* engine = nullptr;  // set while a tick runs
  Task root;
  std::coroutine_handle<> resume;
  bool started = false;
  bool finished = false;
  bool gaveUp = false;
  std::string step = "starting";  // what the bot is doing, for the stuck line
  std::string waitingFor;         // what the current wait waits for
  std::string stuckAt;
  double progressAt = 0;  // game time of the last step forward
  bool noticed = false;
  std::vector<AutoplayOrder> played;

  void Tick(Engine& e);
  autoplay::NextTick Frame() { return {&resume}; }
  // A step forward: names what comes next and restarts the stuck clock.
  void Progress(std::string what);
  void GiveUp(const std::string& line);
  double Now() const;
  void Report(const std::string& line) const;
  bool Roll(double chance) { return Chance() < chance; }
  double Chance();
  int Pick(int n);  // 0 .. n-1

  // --- the finger (one touch, one event per tick)
  static constexpr int kFinger = 0;
  bool fingerDown = false;
  Vec2 finger;
  void Press(Vec2 p);
  void MoveTo(Vec2 p);
  void Release();
  Task TapAt(Vec2 p);
  // Waits until the element can be pressed (it is in front where it shows), then taps it.
  Task TapElement(Ref<GameObject> element, std::string what, float maxSeconds = -1);

  // --- eyes
  // The interface element in front at p is element or inside it.
  bool UiHittable(const GameObject& element, Vec2 p) const;
  bool OverInterface(Vec2 p) const;
  // A press at p reaches target's colliders through the scene (no interface in front).
  bool SceneHittable(const GameObject& target, Vec2 p) const;
  // A point of target that a press reaches; false when none is found.
  bool ScenePressPoint(const GameObject& target, Vec2& out) const;
  GameObject* Advert() const;
  CanvasOnClick* Hud() const;
  GameManager* Director() const;
  GameData* Record() const;

  // Waits until pred holds (true) or maxSeconds pass (false; negative: no limit, the stuck
  // clock decides). Adverts that show meanwhile are watched to the end and closed.
  Task Until(std::function<bool()> pred, std::string what, float maxSeconds = -1);
  Task Wait(float seconds);
  // Waits until the object stops moving (or maxSeconds pass); withScale: and stops growing.
  // Interface elements that breathe in place count as still unless withScale.
  Task UntilStill(Ref<GameObject> object, std::string what, float maxSeconds, bool withScale = false);
  Task WatchAdvert();

  // --- the road of an order
  Task Main();
  Task PlayOrder(int number);
  Task MainScreen(int number);
  Task StageOne(bool slip);
  Task Place(Ref<GameObject> dish, int food, int plateChildNum);
  Task Remove(Ref<GameObject> dish, int plateChildNum);
  Task StageTwo();
  Task Fold(Ref<GameObject> food, Ref<GameObject> dish, Ref<GameObject> board);
  Task StageThree(bool slip);
  Task Settlement(int number);
  Task NextScene();
  // Moves the finger so that what it carries comes to hang over goal, until arrived(how many
  // pixels off it still shows) holds (true) or maxSeconds pass (false).
  Task Steer(Ref<GameObject> carried, Ref<GameObject> goal, std::function<bool(float)> arrived, float maxSeconds);

  Ref<CanvasOnClick> hudOfOrder;  // the HUD the current order was started on
  std::string orderName;          // "order <n>"
};

// Where a point given in object's local space shows on the screen (see ScreenPointOf).
Vec2 ScreenPointAt(const GameObject* object, Vec3 local);

}  // namespace bistrova
