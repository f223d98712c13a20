/*
 * Plays keys and outside requests as the touches of one finger, and draws four bars around the
 * element in focus. A frame first feeds one step from steps_, then takes a waiting request or
 * reads the keys. Press, Drop and Back only append steps, so what they start plays from the next
 * frame on; until the steps run out, requests wait and keys can do no more than show the ring.
 * Stops are gathered afresh at each use, and focus is kept as an object and its area, not as an
 * index. Areas are measured down from the top, press points up from the bottom.
 */
#include "platform/ui/focus_ring.h"

#include <algorithm>
#include <cmath>

#include "platform/behaviour.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/localization.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/widgets.h"

namespace bistrova {

namespace {

constexpr int kCarryFrames = 16;      // frames the finger takes to carry a piece to its target
constexpr int kSlideFrames = 12;      // frames a slider's handle takes to reach the end
constexpr float kMaxStepPixels = 70;  // the finger's longest step in a frame while aiming
// RingView finds the ring by this name among the root objects, so no other root may carry it.
constexpr const char* kRingName = "FocusRingView";
constexpr float kRingWidth = 4;

// Takes a drag but no click or press: picked and carried rather than pressed.
bool DragOnly(const GameObject& o) {
  // The carried mark wins over the handlers: such an object is picked even when it also answers
  // presses.
  if (const auto* t = o.GetComponent<FocusTarget>(); t && t->carried) return true;
  bool drag = false, pointer = false;
  for (const auto& comp : o.components())
    if (const auto* b = dynamic_cast<const Behaviour*>(comp.get())) {
      drag = drag || b->HandlesDrag();
      pointer = pointer || b->HandlesPointer();
    }
  // A slider is left out because Press has its own way of pushing it.
  return drag && !pointer && !o.GetComponent<Slider>();
}

// The screen point of a rect object's local point, as its canvas is seen.
Vec2 ScreenPointOf(const GameObject& o, Vec3 local) {
  const Vec3 world = o.TransformPoint(local);
  const Canvas* canvas = nullptr;
  // The climb goes on past the first canvas found, so the outermost one decides how the point is
  // seen.
  for (const GameObject* p = &o; p; p = p->parent())
    if (const auto* c = p->GetComponent<Canvas>()) canvas = c;
  if (canvas && canvas->renderMode == CanvasMode::WorldSpace) {
    const Camera* cam = canvas->worldCamera ? canvas->worldCamera : Camera::main();
    if (cam) {
      const Vec3 s = cam->WorldToScreenPoint(world);
      return {s.x, s.y};
    }
  }
  return {world.x, world.y};
}

// Where the finger ends a slider's push: a little past the far end of its track.
Vec2 SliderEnd(const Slider& slider) {
  const GameObject* track = nullptr;
  // The point is local to the object handed back in track, so it must be converted through track
  // and not through the slider.
  const Vec3 local = SliderTrackPoint(slider, 1.15f, &track);
  return ScreenPointOf(*track, local);
}

// A target's own aim decides alone, its failure included; the camera is used only when no aim is
// set. On the camera path p is left untouched when the result is false, which Feed relies on.
bool TargetPoint(const GameObject& o, Vec2& p) {
  const auto* t = o.GetComponent<FocusTarget>();
  if (t && t->aim) return t->aim(p);
  const Camera* cam = Camera::main();
  if (!cam) return false;
  const Vec3 s = cam->WorldToScreenPoint(o.position());
  // A point level with the camera or behind it still projects to some x and y, but not to a place
  // that can be seen.
  if (s.z <= 0) return false;
  p = {s.x, s.y};
  return true;
}

// Names from the root down, joined by slashes: B under A gives "A/B".
std::string PathOf(const GameObject& o) {
  std::string path = o.name;
  for (const GameObject* p = o.parent(); p; p = p->parent()) path.insert(0, "/").insert(0, p->name);
  return path;
}

// An inactive object ends the descent for its whole subtree, while one that is off screen or has
// no target is passed over and its children are still visited.
void GatherTargets(GameObject& o, float w, float h, std::vector<PressableElement>& out) {
  if (!o.activeInHierarchy()) return;
  Vec2 p;
  if (o.GetComponent<FocusTarget>() && TargetPoint(o, p) && p.x >= 0 && p.y >= 0 && p.x <= w && p.y <= h) {
    PressableElement e;
    e.object = &o;
    e.path = PathOf(o);
    constexpr float kSide = 96;  // the drawn ring's size around a scene object
    // Flips the point into an area measured from the top: with h 1080 and p (500, 200) the area
    // starts at (452, 832), and its centre 880 is 1080 - 200. pressPoint below stays measured from
    // the bottom.
    e.rect = {p.x - kSide / 2, h - p.y - kSide / 2, kSide, kSide};
    e.pressPoint = p;
    out.push_back(std::move(e));
  }
  for (const auto& child : o.children()) GatherTargets(*child, w, h, out);
}

// Rows from the top, each read in the language's direction.
void ReadingOrder(std::vector<PressableElement>& list, bool rightToLeft) {
  std::stable_sort(list.begin(), list.end(), [](const PressableElement& a, const PressableElement& b) {
    return a.rect.y + a.rect.height * 0.5f < b.rect.y + b.rect.height * 0.5f;
  });
  size_t start = 0;
  while (start < list.size()) {
    // The topmost element left sets the row: with y 100 and height 40 its bottom is 140, so a
    // centre at 130 joins and one at 140 starts the next row. The scan can stop at the first miss
    // because the list is already sorted by centre.
    const float rowBottom = list[start].rect.bottom();
    size_t end = start + 1;
    while (end < list.size() && list[end].rect.y + list[end].rect.height * 0.5f < rowBottom) ++end;
    std::stable_sort(list.begin() + static_cast<long>(start), list.begin() + static_cast<long>(end),
                     [rightToLeft](const PressableElement& a, const PressableElement& b) {
                       return rightToLeft ? a.rect.x > b.rect.x : a.rect.x < b.rect.x;
                     });
    start = end;
  }
}

// Looked up on each call, with no pointer kept. With create false a missing view stays missing, so
// hiding a ring that was never shown builds nothing.
GameObject* RingView(Engine& engine, bool create) {
  for (GameObject* root : engine.AllRoots())
    if (root->name == kRingName) return root;
  if (!create) return nullptr;
  GameObject* view = GameObject::Create(kRingName);
  engine.DontDestroyOnLoad(view);
  auto* canvas = view->AddComponent<Canvas>();
  canvas->sortingOrder = 1000;
  for (int i = 0; i < 4; ++i) {
    GameObject* bar = GameObject::Create("Edge" + std::to_string(i), view);
    bar->rect();
    auto* image = bar->AddComponent<Image>();
    image->color = Color{1.0f, 0.78f, 0.1f, 1.0f};
    // The first hit blocks what lies behind it, so bars that could be hit would take touches meant
    // for the interface under them.
    image->raycastTarget = false;
  }
  return view;
}

void PlaceRing(Engine& engine, bool shown, const WindowRect& r) {
  GameObject* view = RingView(engine, shown);
  if (!view) return;
  view->SetActive(shown);
  if (!shown) return;
  const float h = static_cast<float>(engine.screenHeight());
  const float x0 = r.x - kRingWidth, x1 = r.right() + kRingWidth;
  // Bars are placed from the bottom up, so the area is flipped here. With h 1080 and an area at
  // (100, 200) sized 300 by 50, x runs from 96 to 404, top is 884 and bottom 826. Horizontal bars
  // are 404 - 96 + 4 = 312 long; the extra width fills the corners.
  const float top = h - r.y + kRingWidth, bottom = h - r.bottom() - kRingWidth;
  const struct {
    Vec2 centre, size;
  } edges[4] = {{{(x0 + x1) / 2, top}, {x1 - x0 + kRingWidth, kRingWidth}},
                {{(x0 + x1) / 2, bottom}, {x1 - x0 + kRingWidth, kRingWidth}},
                {{x0, (top + bottom) / 2}, {kRingWidth, top - bottom}},
                {{x1, (top + bottom) / 2}, {kRingWidth, top - bottom}}};
  for (int i = 0; i < 4 && i < view->childCount(); ++i) {
    GameObject* bar = view->GetChild(i);
    bar->rect().sizeDelta = edges[i].size;
    bar->SetPosition({edges[i].centre.x, edges[i].centre.y, 0});
  }
}

}  // namespace

FocusRing* FocusRing::Get() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->GetModule<FocusRing>() : nullptr;
}

std::vector<PressableElement> FocusRing::Stops(Engine& engine) const {
  std::vector<PressableElement> list = PressableElements(engine);
  const float w = static_cast<float>(engine.screenWidth()), h = static_cast<float>(engine.screenHeight());
  for (GameObject* root : engine.AllRoots()) GatherTargets(*root, w, h, list);
  // What only closes a panel is reached with Escape, not in the ring.
  list.erase(std::remove_if(list.begin(), list.end(), [](const PressableElement& e) { return e.backdrop; }),
             list.end());
  const Localization* loc = engine.GetModule<Localization>();
  // Without a localization module, rows read left to right.
  ReadingOrder(list, loc && loc->isRightToLeft());
  return list;
}

void FocusRing::PreUpdate() {
  Engine* engine = Engine::CurrentOrNull();
  Input* input = Input::Get();
  if (!engine || !input) return;
  // Must come before the request check: once the last step is fed the finger is free, and a
  // waiting request can be taken in this same frame.
  Feed(*engine);

  // A finger or the mouse takes over: the ring hides until a key is used again.
  bool pointer = input->rawMouseDown(0);
  // The ring's own finger is left out, or each press it makes would hide the ring.
  for (const Touch& t : input->touches()) pointer = pointer || (t.fingerId != kFinger && t.phase == TouchPhase::Began);
  if (pointer && shown_) {
    shown_ = false;
    // Only the pick is forgotten. The focus stays for the next key, and steps already queued still
    // play out.
    picked_ = nullptr;
    PlaceRing(*engine, false, {});
  }

  if (!busy() && !requests_.empty()) {
    TakeRequest(*engine);
    return;
  }

  const bool forward = Input::GetKeyDown(Key::Tab) || Input::GetKeyDown(Key::Down) || Input::GetKeyDown(Key::Right);
  const bool backward = Input::GetKeyDown(Key::Up) || Input::GetKeyDown(Key::Left);
  // While a text field takes the typing, Enter is the field's (it confirms what was typed).
  const bool press = !input->typing() && (Input::GetKeyDown(Key::Enter) || Input::GetKeyDown(Key::Space));
  const bool back = Input::GetKeyDown(Key::Escape) || Input::GetKeyDown(Key::Back);
  const bool anyKey = forward || backward || press || back;
  // Once shown, the ring goes on below even without a key, so that it follows an element that
  // moves or disappears.
  if (!anyKey && !shown_) return;

  if (anyKey && !shown_) {
    shown_ = true;
    // The first key only shows where the focus is, unless it presses.
    if (!press && !back) {
      Move(*engine, 0);
      PlaceRing(*engine, true, focusedRect_);
      return;
    }
  }
  // Keys that go down while the finger works are dropped, not saved; only the ring's place is
  // brought up to date.
  if (busy()) {
    Move(*engine, 0);
    PlaceRing(*engine, true, focusedRect_);
    return;
  }
  if (forward) Move(*engine, 1);
  if (backward) Move(*engine, -1);
  if (!forward && !backward) Move(*engine, 0);
  if (back) Back(*engine);
  if (press && focused_) {
    // Press needs the press point too, and the ring keeps only the focused object and its area.
    for (const PressableElement& e : Stops(*engine))
      if (e.object.get() == focused_.get()) {
        Press(*engine, e);
        break;
      }
  }
  PlaceRing(*engine, true, focusedRect_);
}

// Requests are served in the order asked and not merged, so asking twice for one element presses
// it twice.
void FocusRing::RequestPress(GameObject* element) {
  if (element) requests_.push_back({element, true});
}

void FocusRing::RequestFocus(GameObject* element) {
  if (element) requests_.push_back({element, false});
}

void FocusRing::TakeRequest(Engine& engine) {
  const Request wanted = requests_.front();
  requests_.pop_front();
  if (!wanted.element) return;
  for (const PressableElement& e : Stops(engine)) {
    if (e.object.get() != wanted.element.get()) continue;
    focused_ = e.object;
    focusedRect_ = e.rect;
    shown_ = true;
    PlaceRing(engine, true, focusedRect_);
    if (!wanted.press) return;
    // Press adds to the end of steps_, so only what lies from this index on belongs to the
    // request. Picking an element adds no step, and the loop then marks nothing.
    const size_t from = steps_.size();
    Press(engine, e);
    for (size_t i = from; i < steps_.size(); ++i) steps_[i].heard = true;
    return;
  }
}

// Keeps the focus on a stop that is still there (else the first), then steps by `by`.
void FocusRing::Move(Engine& engine, int by) {
  const std::vector<PressableElement> stops = Stops(engine);
  if (stops.empty()) {
    focused_ = nullptr;
    focusedRect_ = {};
    return;
  }
  const int n = static_cast<int>(stops.size());
  int at = -1;
  for (int i = 0; i < n; ++i)
    if (stops[static_cast<size_t>(i)].object.get() == focused_.get()) at = i;
  if (at < 0) {
    // With the old focus gone, a step back enters from the end of the list, anything else from the
    // start.
    at = by < 0 ? n - 1 : 0;
  } else {
    // In C++ the remainder of a negative number is not positive, hence the added n: from 0 of 5
    // stops, by -1 gives (-1 + 5) % 5 = 4.
    at = ((at + by) % n + n) % n;
  }
  focused_ = stops[static_cast<size_t>(at)].object;
  focusedRect_ = stops[static_cast<size_t>(at)].rect;
}

void FocusRing::Press(Engine& engine, const PressableElement& e) {
  GameObject* o = e.object.get();
  if (!o) return;
  // Tested before anything else, so while a piece is picked each other stop, sliders included, is
  // a place to drop it.
  if (picked_) {
    if (picked_.get() == o) {
      picked_ = nullptr;  // pressed again: put back
      return;
    }
    Drop(engine, e);
    return;
  }
  if (DragOnly(*o)) {
    picked_ = e.object;
    // No touch is made yet: the point is kept and Drop starts the drag from it.
    pickedPoint_ = e.pressPoint;
    return;
  }
  if (const auto* slider = o->GetComponent<Slider>(); slider && slider->interactable()) {
    const Vec2 from = slider->handleRect ? ScreenPointOf(*slider->handleRect, {0, 0, 0}) : e.pressPoint;
    const Vec2 to = SliderEnd(*slider);
    steps_.push_back({Step::Kind::Touch, TouchPhase::Began, from, nullptr});
    // Even steps that end exactly at the goal: from x 100 to 340 the finger moves 20 pixels a
    // frame. With the touch down and the lift, the push takes 14 frames.
    for (int i = 1; i <= kSlideFrames; ++i)
      steps_.push_back(
          {Step::Kind::Touch, TouchPhase::Moved, from + (to - from) * (static_cast<float>(i) / kSlideFrames), nullptr});
    steps_.push_back({Step::Kind::Touch, TouchPhase::Ended, to, nullptr});
    return;
  }
  // Down and up at the same point, one frame apart, so the finger never travels far enough to
  // start a drag.
  steps_.push_back({Step::Kind::Touch, TouchPhase::Began, e.pressPoint, nullptr});
  steps_.push_back({Step::Kind::Touch, TouchPhase::Ended, e.pressPoint, nullptr});
}

void FocusRing::Drop(Engine& engine, const PressableElement& target) {
  (void)engine;
  const Vec2 from = pickedPoint_;
  const Vec2 to = target.pressPoint;
  picked_ = nullptr;
  steps_.push_back({Step::Kind::Touch, TouchPhase::Began, from, nullptr});
  for (int i = 1; i <= kCarryFrames; ++i)
    steps_.push_back(
        {Step::Kind::Touch, TouchPhase::Moved, from + (to - from) * (static_cast<float>(i) / kCarryFrames), nullptr});
  const auto* t = target.object->GetComponent<FocusTarget>();
  // A target with the default hold of 8 makes the drop 1 + 16 + 8 + 1 = 26 frames long; a stop
  // without a FocusTarget makes it 22.
  const int hold = t ? t->holdFrames : 4;
  // These steps name the target so that Feed can look up its aim again in each frame; the fixed
  // point is the fallback.
  for (int i = 0; i < hold; ++i) steps_.push_back({Step::Kind::Aim, TouchPhase::Moved, to, target.object});
  steps_.push_back({Step::Kind::Touch, TouchPhase::Ended, to, nullptr});
}

void FocusRing::Back(Engine& engine) {
  // Escape with a piece picked only puts it back; closing something takes another press.
  if (picked_) {
    picked_ = nullptr;
    return;
  }
  // Stops cannot serve here, as it removes the backdrops. The list must outlive pick, which points
  // into it.
  const std::vector<PressableElement> all = PressableElements(engine);
  const PressableElement* pick = nullptr;
  for (const PressableElement& e : all)
    if (e.backdrop || (e.object && e.object->GetComponent<FocusBack>())) pick = &e;
  if (!pick) return;
  steps_.push_back({Step::Kind::Touch, TouchPhase::Began, pick->pressPoint, nullptr});
  steps_.push_back({Step::Kind::Touch, TouchPhase::Ended, pick->pressPoint, nullptr});
}

// One step of the ring's finger a frame.
void FocusRing::Feed(Engine& engine) {
  (void)engine;
  Input* input = Input::Get();
  if (!input || steps_.empty()) return;
  Step s = steps_.front();
  steps_.pop_front();
  if (s.kind == Step::Kind::Aim) {
    Vec2 goal = s.position;
    // The result is not checked: when the camera gives no point, goal keeps the step's own
    // position.
    if (s.aimAt) TargetPoint(*s.aimAt, goal);
    const Vec2 d = goal - finger_;
    const float length = d.Length();
    // Limits the chase of a moving aim: a goal 200 pixels away is reached in steps of 70, 70 and
    // 60. A distance of zero takes the first branch, so nothing is divided by it.
    s.position = length <= kMaxStepPixels ? goal : finger_ + d * (kMaxStepPixels / length);
    s.phase = TouchPhase::Moved;
  }
  // The finger lifts where it is. After aiming, that may differ from the position stored when the
  // drop was queued, and using the stored one would make it jump at the moment of release.
  if (s.phase == TouchPhase::Ended) s.position = finger_;
  finger_ = s.position;
  if (s.heard) {
    input->QueueTouch(kFinger, s.phase, s.position);
    return;
  }
  InputEvent e;
  e.kind = InputEvent::Kind::Touch;
  e.id = kFinger;
  e.phase = s.phase;
  e.position = s.position;
  input->QueueUnheard(e);
}

}  // namespace bistrova
