/*
 * Turns touch, mouse, key and text events into state that holds still for one frame. The Queue
 * calls pass each event through the listeners and append what they let by to a queue. BeginFrame
 * clears last frame's edges, applies queued events in order until one has to wait, then lays the
 * primary touch over the real mouse. The static getters read the result through the current
 * engine, so they change only when BeginFrame runs. ScriptedPointer and the free Tap and Drag feed
 * the same queue and step the engine themselves.
 */
#include "platform/input.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace bistrova {

namespace {
// Apply indexes the button arrays with the event's id unchecked, so both ways into the queue test
// it here first.
bool ValidButton(int b) { return b >= 0 && b < Input::kMouseButtons; }
int KeyIndex(Key k) { return static_cast<int>(k); }
}  // namespace

// ---------------------------------------------------------------- feeding

void Input::QueueTouch(int fingerId, TouchPhase phase, Vec2 screenPos) {
  // Stationary is what a frame without news reports; it carries nothing to apply.
  if (phase == TouchPhase::Stationary) return;
  Enqueue({Event::Kind::Touch, fingerId, phase, false, screenPos});
}

void Input::QueueMouseMove(Vec2 screenPos) {
  Enqueue({Event::Kind::MouseMove, 0, TouchPhase::Moved, false, screenPos});
}

void Input::QueueMouseButton(int button, bool down, Vec2 screenPos) {
  if (!ValidButton(button)) return;
  Enqueue({Event::Kind::MouseButton, button, TouchPhase::Began, down, screenPos});
}

void Input::QueueKey(Key key, bool down) { Enqueue({Event::Kind::Key, KeyIndex(key), TouchPhase::Began, down, {}}); }

// Queues one event per code point. The bytes C3 A9 give length 2; C3 masked with 0x1F leaves 3,
// and (3 << 6) | 0x29 is 0xE9. A sequence cut off at the end of the string is dropped, not kept
// for the next call.
void Input::QueueText(std::string_view utf8) {
  for (size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    const int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + static_cast<size_t>(length) > utf8.size()) return;  // not UTF-8: the rest is dropped
    int cp = length == 1 ? c : c & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
      if ((next >> 6) != 2) return;
      cp = (cp << 6) | (next & 0x3F);
    }
    // Advanced before the filter below, whose continue would otherwise loop on the same character
    // for ever.
    i += static_cast<size_t>(length);
    // Control characters, tab and newline among them, are skipped one by one; the text after them
    // still counts.
    if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0) || cp > kMaxCodePoint) continue;
    Enqueue({Event::Kind::Text, cp, TouchPhase::Began, false, {}});
  }
}

void Input::Enqueue(const Event& e) {
  // On a copy: a listener may add or remove listeners.
  const auto listeners = listeners_;
  // Listeners run in the order they were added, and the first to return false swallows the event:
  // later ones do not hear it and it is not queued. One removed during this loop is still called
  // for this event.
  for (const auto& [id, listener] : listeners)
    if (!listener(e)) return;
  queue_.push_back(e);
}

// Puts an event straight into the queue without asking the listeners.
void Input::QueueUnheard(const InputEvent& e) {
  // Only what the Queue calls above could have queued: the frame code indexes by id.
  switch (e.kind) {
    case Event::Kind::Touch:
      if (e.phase == TouchPhase::Stationary) return;
      break;
    case Event::Kind::MouseMove:
      break;
    case Event::Kind::MouseButton:
      if (!ValidButton(e.id)) return;
      break;
    case Event::Kind::Key:
      if (e.id < 0 || e.id >= kKeys) return;
      break;
    case Event::Kind::Text:
      if (e.id < 0x20 || e.id > kMaxCodePoint) return;
      break;
  }
  queue_.push_back(e);
}

// Ids come from a counter and are not handed out again after a removal, so a stale id cannot
// remove someone else's listener.
int Input::AddListener(Listener listener) {
  const int id = nextListener_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void Input::RemoveListener(int id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

// ---------------------------------------------------------------- frame

void Input::BeginFrame() {
  // Last frame's releases are gone; the rest stand still until events say otherwise.
  std::erase_if(touches_,
                [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  // Positions, held buttons and held keys carry over; only phases, deltas, edges and typed text
  // are per frame.
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  rawMouse_.down = {};
  rawMouse_.up = {};
  rawMouse_.delta = {};
  keyDown_ = {};
  keyUp_ = {};
  typed_.clear();

  while (!queue_.empty()) {
    // One waiting event holds back everything behind it, other fingers and keys included. A key
    // pressed and released between two frames is thus down in the first and up in the second, not
    // lost.
    if (!Apply(queue_.front())) break;  // the rest waits for the next frame, in order
    queue_.pop_front();
  }
  UpdateEmulatedMouse();
}

// Returns true when the event is finished with, even if it was ignored, and false when it must
// wait. A false return must come before any change to state, because the same event is applied
// again next frame.
bool Input::Apply(const Event& e) {
  switch (e.kind) {
    case Event::Kind::Touch: {
      auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.id; });
      if (e.phase == TouchPhase::Began) {
        if (it != touches_.end()) {
          // A finger that lifted this frame comes down again next frame.
          if (it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled) return false;
          // Down again without an up: keep the one touch, moved there.
          if (it->phase == TouchPhase::Began) return false;
          it->deltaPosition = it->deltaPosition + (e.position - it->position);
          it->position = e.position;
          it->phase = TouchPhase::Moved;
          return true;
        }
        touches_.push_back({e.id, e.position, {}, TouchPhase::Began});
        return true;
      }
      if (it == touches_.end()) return true;  // news of a finger that is not down
      // A touch that began or ended this frame shows that alone; later news waits.
      if (it->phase == TouchPhase::Began || it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled)
        return false;
      // Deltas add up, as several moves may land in one frame: from x 10 to 12 to 15 gives 2 + 3 =
      // 5. An ended touch stays in the list for this frame, so readers can see its last phase.
      it->deltaPosition = it->deltaPosition + (e.position - it->position);
      it->position = e.position;
      it->phase = e.phase;
      return true;
    }
    case Event::Kind::MouseMove:
      mouseUsed_ = true;
      rawMouse_.delta = rawMouse_.delta + (e.position - rawMouse_.position);
      rawMouse_.position = e.position;
      return true;
    case Event::Kind::MouseButton: {
      size_t b = static_cast<size_t>(e.id);
      // One edge per button per frame. The position is left alone too, so the pointer does not run
      // ahead of the click.
      if (rawMouse_.down[b] || rawMouse_.up[b]) return false;
      mouseUsed_ = true;
      rawMouse_.delta = rawMouse_.delta + (e.position - rawMouse_.position);
      rawMouse_.position = e.position;
      if (e.down == rawMouse_.held[b]) return true;  // no change
      rawMouse_.held[b] = e.down;
      (e.down ? rawMouse_.down : rawMouse_.up)[b] = true;
      return true;
    }
    case Event::Kind::Key: {
      size_t k = static_cast<size_t>(e.id);
      if (keyDown_[k] || keyUp_[k]) return false;
      // A repeated down for a key already held makes no new edge.
      if (e.down == keyHeld_[k]) return true;
      keyHeld_[k] = e.down;
      (e.down ? keyDown_ : keyUp_)[k] = true;
      return true;
    }
    case Event::Kind::Text: {
      const auto cp = static_cast<uint32_t>(e.id);
      // Back to UTF-8, appended to the frame's text: 0x20AC takes the three-byte branch and
      // becomes E2 82 AC.
      if (cp < 0x80) {
        typed_ += static_cast<char>(cp);
      } else if (cp < 0x800) {
        typed_ += static_cast<char>(0xC0 | (cp >> 6));
        typed_ += static_cast<char>(0x80 | (cp & 0x3F));
      } else if (cp < 0x10000) {
        typed_ += static_cast<char>(0xE0 | (cp >> 12));
        typed_ += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        typed_ += static_cast<char>(0x80 | (cp & 0x3F));
      } else {
        typed_ += static_cast<char>(0xF0 | (cp >> 18));
        typed_ += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        typed_ += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        typed_ += static_cast<char>(0x80 | (cp & 0x3F));
      }
      return true;
    }
  }
  return true;
}

// Runs after the queue is applied, since it reads the final touches and raw mouse. The touch only
// ever drives button 0; the other buttons stay the real mouse's.
void Input::UpdateEmulatedMouse() {
  mouse_ = rawMouse_;
  // The real mouse takes the pointer back only when it moves or clicks. Until then the position
  // stays where the last finger left it.
  if (rawMouse_.delta.x != 0 || rawMouse_.delta.y != 0 || rawMouse_.down != decltype(rawMouse_.down){} ||
      rawMouse_.up != decltype(rawMouse_.up){})
    lastPointer_ = rawMouse_.position;
  mouse_.position = lastPointer_;
  const Touch* primary = nullptr;
  if (primaryFinger_ >= 0) {
    for (const Touch& t : touches_)
      if (t.fingerId == primaryFinger_) primary = &t;
    if (!primary) primaryFinger_ = -1;
  }
  if (!primary) {
    // A finger that comes down while no other touch is held becomes the mouse.
    for (const Touch& t : touches_)
      if (t.phase == TouchPhase::Began && touches_.size() == 1) primary = &t;
    // Remembered by finger id across frames. A second finger does not take over when the first
    // lifts, as its own Began came while two touches were listed.
    if (primary) primaryFinger_ = primary->fingerId;
  }
  if (!primary) return;
  mouse_.position = lastPointer_ = primary->position;
  mouse_.delta = primary->deltaPosition;
  switch (primary->phase) {
    case TouchPhase::Began:
      // A finger landing while the real button 0 is held makes no down of its own.
      mouse_.down[0] = !rawMouse_.held[0];
      mouse_.held[0] = true;
      break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      // Likewise no up while the real button is still held; held falls back to that button's
      // state.
      mouse_.up[0] = !rawMouse_.held[0];
      mouse_.held[0] = rawMouse_.held[0];
      primaryFinger_ = -1;
      break;
    default:
      mouse_.held[0] = true;
      break;
  }
}

// The raw accessors show the real mouse alone, whereas the static getters include the emulating
// touch.
bool Input::rawMouseDown(int button) const {
  return ValidButton(button) && rawMouse_.down[static_cast<size_t>(button)];
}
bool Input::rawMouseHeld(int button) const {
  return ValidButton(button) && rawMouse_.held[static_cast<size_t>(button)];
}
bool Input::rawMouseUp(int button) const { return ValidButton(button) && rawMouse_.up[static_cast<size_t>(button)]; }

// ---------------------------------------------------------------- reading

Input* Input::Get() {
  // With no current engine, or one without this module, the getters report nothing pressed, no
  // touches and a zero position.
  Engine* e = Engine::CurrentOrNull();
  return e ? e->GetModule<Input>() : nullptr;
}

int Input::touchCount() {
  Input* in = Get();
  return in ? static_cast<int>(in->touches_.size()) : 0;
}

// An index is good for one frame only: erasing lifted touches shifts the later ones down. Follow a
// finger by its fingerId.
Touch Input::GetTouch(int index) {
  Input* in = Get();
  if (!in || index < 0 || index >= static_cast<int>(in->touches_.size())) return Touch{};
  return in->touches_[static_cast<size_t>(index)];
}

bool Input::GetMouseButtonDown(int button) {
  Input* in = Get();
  return in && ValidButton(button) && in->mouse_.down[static_cast<size_t>(button)];
}

bool Input::GetMouseButton(int button) {
  Input* in = Get();
  return in && ValidButton(button) && in->mouse_.held[static_cast<size_t>(button)];
}

bool Input::GetMouseButtonUp(int button) {
  Input* in = Get();
  return in && ValidButton(button) && in->mouse_.up[static_cast<size_t>(button)];
}

Vec3 Input::mousePosition() {
  Input* in = Get();
  return in ? Vec3{in->mouse_.position.x, in->mouse_.position.y, 0} : Vec3{};
}

bool Input::GetKeyDown(Key key) {
  Input* in = Get();
  return in && in->keyDown_[static_cast<size_t>(KeyIndex(key))];
}

bool Input::GetKey(Key key) {
  Input* in = Get();
  return in && in->keyHeld_[static_cast<size_t>(KeyIndex(key))];
}

bool Input::GetKeyUp(Key key) {
  Input* in = Get();
  return in && in->keyUp_[static_cast<size_t>(KeyIndex(key))];
}

// Reading does not consume the text; each caller in the same frame gets all of it.
std::string Input::typedText() {
  Input* in = Get();
  return in ? in->typed_ : std::string();
}

// ---------------------------------------------------------------- scripted pointer

void ScriptedPointer::Frame() { engine_.Step(frameDelta_); }

namespace {
// Throws where the getters would stay quiet, so a script cannot run on without its input arriving.
Input& ModuleOf(Engine& engine) {
  Input* in = engine.GetModule<Input>();
  if (!in) throw std::logic_error("the engine has no input module");
  return *in;
}
}  // namespace

void ScriptedPointer::Press(Vec2 p) {
  Input& in = ModuleOf(engine_);
  // Ended and Began of one finger cannot share a frame, so after a press on a finger already down,
  // the new Began waits in the queue past the Frame call below.
  if (down_) in.QueueTouch(fingerId_, TouchPhase::Ended, position_);
  in.QueueTouch(fingerId_, TouchPhase::Began, p);
  down_ = true;
  position_ = p;
  Frame();
}

void ScriptedPointer::MoveTo(Vec2 p) {
  if (!down_) {
    Press(p);
    return;
  }
  ModuleOf(engine_).QueueTouch(fingerId_, TouchPhase::Moved, p);
  position_ = p;
  Frame();
}

void ScriptedPointer::Release() {
  if (!down_) return;
  ModuleOf(engine_).QueueTouch(fingerId_, TouchPhase::Ended, position_);
  down_ = false;
  Frame();
}

// Takes two frames, the press in one and the release in the next.
void ScriptedPointer::Tap(Vec2 p) {
  Press(p);
  Release();
}

void ScriptedPointer::Drag(Vec2 from, Vec2 to, float seconds, int steps) {
  steps = std::max(1, steps);
  Press(from);
  // Rounded to whole frames, at least one per step. With a frame of 0.02 s, 0.5 s in 5 steps gives
  // 5 frames each; 0.1 s in 10 steps still takes 10 frames, twice the time asked for. Press and
  // Release add a frame each.
  int framesPerStep = std::max(1, static_cast<int>(seconds / frameDelta_ / static_cast<float>(steps) + 0.5f));
  for (int i = 1; i <= steps; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(steps);
    ModuleOf(engine_).QueueTouch(fingerId_, TouchPhase::Moved, from + (to - from) * t);
    // Release lifts the finger at position_, which after the last step, where t is 1, is the end
    // of the drag.
    position_ = from + (to - from) * t;
    for (int f = 0; f < framesPerStep; ++f) Frame();
  }
  Release();
}

void Tap(Engine& engine, Vec2 screenPos) { ScriptedPointer(engine).Tap(screenPos); }

void Drag(Engine& engine, Vec2 from, Vec2 to, float seconds, int steps) {
  ScriptedPointer(engine).Drag(from, to, seconds, steps);
}

}  // namespace bistrova
